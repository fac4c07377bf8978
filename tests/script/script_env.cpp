/*
 * Installs a global gtest environment that every script test relies on: a scratch game root named
 * after the process, holding a Definitions, an ExtraGlobalVariables and a Record file, then sets
 * that root, loads the record file, registers the script API and routes reports into two static
 * lists. SetUp writes the files before setting the root and loading records, since the loader
 * reads them from there. Links and Errors collect link reports and all others until Reset clears
 * them. Compile splits text at '\n' and loads the lines as "t.script".
 */
#include "script_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/paths.h"
#include "shell/report.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "script/compiler.h"
#include "script/host.h"
#include "script/messages.h"

namespace script_test {
namespace {
// Set in SetUp and handed out by Root; empty before the environment runs.
std::string g_root;

void Write(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  // Binary mode so the text is written byte for byte, with no newline translation.
  std::ofstream(p, std::ios::binary) << text;
}

class Env : public ::testing::Environment {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time from sharing a folder; remove_all drops anything
    // a past run left.
    g_root = (fs::temp_directory_path() / ("orvane-script-test-" + std::to_string(getpid()))).string();
    fs::remove_all(g_root);
    Write(fs::path(g_root) / "Global" / "Definitions.txt",
          "[defs]\nDifficulty=2\ndeadzone := 0.25 // stick\nTitle=Hello\ndifficulty=3\n"
          "Speed=1e3\n//Hidden=4\nTwo=2\n");
    Write(fs::path(g_root) / "Global" / "ExtraGlobalVariables.dat", "[game]\nLives\nBonus\n[more]\nlives\n");
    Write(fs::path(g_root) / "Global" / "Record.dat", "[data]\nStage=3\nHigh = 100 ; // best\n");
    platform::SetDialogMode(platform::DialogMode::Stderr);
    paths::SetGameRoot(g_root);
    script_host::LoadRecordFile();
    script_host::RegisterApi();
    // Link reports go to Links, every other kind to Errors.
    report::SetSink([](report::Kind kind, std::string_view t) {
      (kind == report::Kind::Link ? Links() : Errors()).emplace_back(t);
    });
  }
  void TearDown() override {
    // A test may have made the root the current folder, and Windows removes no folder in use.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(g_root);
  }
};

// Registering at static initialisation makes gtest run SetUp before the first test; gtest owns and
// deletes the Env.
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new Env);
}  // namespace

std::vector<std::string>& Links() {
  // A function-local static is built on first call, so the sink lambda can use it whatever the
  // order of static initialisation.
  static std::vector<std::string> v;
  return v;
}
std::vector<std::string>& Errors() {
  static std::vector<std::string> v;
  return v;
}
void Reset() {
  Links().clear();
  Errors().clear();
}
std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbk(utf8); }
const std::string& Root() { return g_root; }

std::unique_ptr<TScript> Compile(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= keeps a last empty line: "a\n" gives "a" then "" (start 2 equals size), and empty text
  // gives one empty line; "a\nb" gives "a", "b" and stops at start 4.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  auto script = std::make_unique<TScript>();
  script::LoadScriptText(*script, lines, "t.script");
  return script;
}

}  // namespace script_test
