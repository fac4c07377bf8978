// Every entry of the script API table has its one-line description, and every
// description names an entry, with an argument name for each declared parameter.
#include <gtest/gtest.h>

#include <string>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "script/api_descriptions.h"
#include "script/api_table.h"

namespace {

using script_api::Describe;
using script_api::EntryKind;

// Counts comma-space separated argument names: "" gives 0, "x" gives 1, "a, b, c" gives 3; a comma
// not followed by a space does not separate.
int ArgNames(const std::string& args) {
  if (args.empty()) return 0;
  int n = 1;
  for (std::size_t p = args.find(", "); p != std::string::npos; p = args.find(", ", p + 2)) ++n;
  return n;
}

// Each signature holds one character per declared parameter, so its length is the count; more
// argument names than parameters also pass.
TEST(ApiDescriptions, EveryEntryIsDescribed) {
  for (const auto& c : script_api::Commands()) {
    script_api::Described d = Describe(EntryKind::Command, c.name);
    EXPECT_TRUE(d.found && !d.text.empty()) << "command " << c.name << " has no description";
    EXPECT_GE(ArgNames(d.args), static_cast<int>(std::string(c.signature).size()))
        << "command " << c.name << ": one argument name per declared parameter";
  }
  for (const auto& v : script_api::Variables()) {
    script_api::Described d = Describe(EntryKind::Variable, v.name);
    EXPECT_TRUE(d.found && !d.text.empty()) << "variable " << v.name << " has no description";
  }
  for (const auto& f : script_api::Functions()) {
    script_api::Described d = Describe(EntryKind::Function, f.name);
    EXPECT_TRUE(d.found && !d.text.empty()) << "function " << f.name << " has no description";
  }
}

// A linear search that ignores ASCII case, since descriptions and table entries may spell names
// differently.
template <typename Entries>
bool InTable(const Entries& entries, const char* name) {
  for (const auto& e : entries)
    if (ascii::EqualNoCase(e.name, name)) return true;
  return false;
}

TEST(ApiDescriptions, EveryDescriptionNamesAnEntry) {
  for (const auto& d : script_api::CommandDescriptions())
    EXPECT_TRUE(InTable(script_api::Commands(), d.name)) << "no command " << d.name;
  for (const auto& d : script_api::VariableDescriptions())
    EXPECT_TRUE(InTable(script_api::Variables(), d.name)) << "no variable " << d.name;
  for (const auto& d : script_api::FunctionDescriptions())
    EXPECT_TRUE(InTable(script_api::Functions(), d.name)) << "no function " << d.name;
}

// A lowercase query still lists the table's own spelling; rfind(..., 0) == 0 checks the listing
// starts with that line, and an unknown family gives an empty string.
TEST(ApiDescriptions, ListingShowsKindsOwnerAndMirrors) {
  std::string camera = script_api::ApiListing("camera.shake");
  EXPECT_EQ(camera.rfind("Camera.Shake(amplitude (number), frames (number))\n    command, render", 0), 0u) << camera;
  std::string sui = script_api::ApiListing("SUI.ControlEnable");
  EXPECT_NE(sui.find("SUI.ControlEnable(control (text), enabled (number))"), std::string::npos) << sui;
  EXPECT_NE(sui.find("on the scene's layer `SUI`"), std::string::npos) << sui;
  EXPECT_EQ(script_api::ApiListing("NoSuchFamily."), "");
}

}  // namespace
