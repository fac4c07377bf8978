// docs/errors.md is generated from the calls that send the engine's messages: every
// message has its explanation, and the committed file is what the generator prints now.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

std::string Capture(const std::string& command, int& status) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::string Source() { return std::getenv("ORVANE_SOURCE_DIR"); }

TEST(ErrorsDoc, EveryMessageIsExplained) {
  int status = -1;
  std::string missing = Capture(BuiltProgram("orvane-errors-doc") + " '" + Source() + "' --missing", status);
  EXPECT_EQ(status, 0) << "add these to tools/errors_doc/explanations.txt:\n" << missing;
}

TEST(ErrorsDoc, CommittedFileIsCurrent) {
  int status = -1;
  std::string generated = Capture(BuiltProgram("orvane-errors-doc") + " '" + Source() + "'", status);
  ASSERT_EQ(status, 0);
  std::ifstream in(Source() + "/docs/errors.md", std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_TRUE(generated == committed.str())
      << "docs/errors.md is stale: run `build/test/bin/orvane-errors-doc . > docs/errors.md`";
}

// A message handed to a helper of ours (a function that passes its parameter on to a
// report), to a helper of that helper, or built from a choice of two texts is found,
// each text once; a method of the same name called on an object is no such helper.
TEST(ErrorsDoc, MessagesThroughHelpersAreFound) {
  TempRoot root;
  root.Write("model/parts.cpp", R"(
void Warn(const std::string& text) { report::Warning(kSource, text); }
void WarnAbout(int part, const std::string& what) { Warn(what); }
void Commands(int i, bool position) {
  Warn("obj:Cant Paint:part index out of bounds:" + std::to_string(i));
  WarnAbout(i, "obj:Cant Turn:no such part");
  Warn(std::string(position ? "obj:Cant Map pos:" : "obj:Cant Map speed:") + std::to_string(i));
  log->Warn("a line of the compiler's log");
}
)");
  int status = -1;
  std::string missing = Capture(BuiltProgram("orvane-errors-doc") + " '" + root.Path() + "' --missing", status);
  EXPECT_EQ(missing,
            "obj:Cant Map pos:…\t(model/parts.cpp)\n"
            "obj:Cant Map speed:…\t(model/parts.cpp)\n"
            "obj:Cant Paint:part index out of bounds:…\t(model/parts.cpp)\n"
            "obj:Cant Turn:no such part\t(model/parts.cpp)\n");
}

}  // namespace
