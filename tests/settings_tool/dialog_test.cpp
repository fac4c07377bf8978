// The real dialog under Xvfb: the program is started on a scratch game root and driven
// through its widgets by a test script (see settings_tool/dialog_script.h).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "temp_folder.h"

namespace {

// The CRLF line ends and the trailing comment on Resolution let a saved file show which lines were
// rewritten and which kept their bytes. deadzone here is not one of the dialog's controls.
const char kSettings[] = "Resolution=1024*768 // big\r\nfullscreen=0\r\nshadow=1\r\ndeadzone=0.1\r\n";
// The first line is a non-ASCII comment. The deadzone value is above the slider's range, and
// MaxDifficulty contains the Difficulty key but must be left alone.
const char kDefinitions[] = "// \xb3\xa3\xc1\xbf\nDifficulty=2.0\ndeadzone=0.9\nMaxDifficulty=5\n";

// Uses ORVANE_TEST_BIN when it is set, otherwise the folder of this test executable. readlink does
// not NUL-terminate, so n bounds the string, and a failed readlink gives an empty path.
std::string BinDir() {
  if (const char* dir = std::getenv("ORVANE_TEST_BIN")) return dir;
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.rfind('/'));
}

struct ToolRun {
  int status = -1;
  std::string output;
};

// Passes the script through ORVANE_SETTINGS_TEST and collects everything the tool prints. The
// status is the shell's exit code, or -1 when it did not exit normally or popen failed.
ToolRun RunTool(const std::string& root, const std::string& script) {
  ::setenv("ORVANE_SETTINGS_TEST", script.c_str(), 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus under Xvfb
  std::string command = "timeout 90 xvfb-run -a '" + BinDir() + "/orvane-settings' --root '" + root + "'";
  ToolRun run;
  // Parallel runs may race for a display number; xvfb-run then fails before the tool starts.
  for (int attempt = 0; attempt < 3; ++attempt) {
    run.output.clear();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) break;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Only exit code 1 with no output is treated as the display race and retried, at most three
    // times in all. Any other result is returned at once.
    if (!(run.status == 1 && run.output.empty())) break;
  }
  ::unsetenv("ORVANE_SETTINGS_TEST");
  return run;
}

// The text must be followed by a newline, so it matches a whole line or the end of one, never a
// prefix such as "result: saved" inside a longer line.
bool Has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

class SettingsDialog : public ::testing::Test {
 protected:
  // The fixture fails instead of skipping when xvfb-run is absent. Every test then starts from
  // both fixture files in a fresh TempFolder.
  void SetUp() override {
    if (std::system("command -v xvfb-run >/dev/null") != 0)
      GTEST_FAIL() << "xvfb-run is missing: apt-get install xvfb xauth";
    root.Write("Global/Settings.txt", kSettings);
    root.Write("Global/Definitions.txt", kDefinitions);
  }
  // Checks a run that must not save: a clean exit, "result: closed", both files byte-identical,
  // and no extra entry such as a temporary file left in Global.
  void ExpectUnchanged(const ToolRun& run) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "result: closed")) << run.output;
    EXPECT_EQ(root.Read("Global/Settings.txt"), kSettings);
    EXPECT_EQ(root.Read("Global/Definitions.txt"), kDefinitions);
    EXPECT_EQ(root.Entries("Global"), (std::vector<std::string>{"Definitions.txt", "Settings.txt"}));
  }
  TempFolder root;
};

TEST_F(SettingsDialog, ShowsTheFilesAndSavesTheControls) {
  // The dump lines show each slider's position next to the text beside it. For example, difficulty
  // position 25 is shown as 2.500000.
  ToolRun run = RunTool(root.path(),
                    "dump;fullscreen=1;shadow=0;resolution=1280*960;difficulty=25;deadzone=33;dump;press=save");
  ASSERT_EQ(run.status, 0) << run.output;
  const char* shown[] = {
      "title=OrvaneSettings",
      "checks=全屏,阴影",
      "buttons=保存 退出,取消 default=save",
      "choices=1024*768,1280*960,640*480,800*600",
      "range difficulty=1..50 deadzone=0..80",
      "fullscreen=0 shadow=1 resolution=1024*768",
      "difficulty=20 2.000000",
      "deadzone=80 0.800000",
      "fullscreen=1 shadow=0 resolution=1280*960",
      "difficulty=25 2.500000",  // the boxes follow the sliders
      "deadzone=33 0.330000",
      "result: saved",
  };
  for (const char* line : shown) EXPECT_TRUE(Has(run.output, line)) << line << "\n" << run.output;
  // Only the edited lines change: Resolution loses its comment, while deadzone=0.1 keeps its bytes
  // and its CRLF.
  EXPECT_EQ(root.Read("Global/Settings.txt"),
            "Resolution=1280*960\r\nfullscreen=1\r\nshadow=0\r\ndeadzone=0.1\r\n");
  EXPECT_EQ(root.Read("Global/Definitions.txt"),
            "// \xb3\xa3\xc1\xbf\nDifficulty=2.500000\ndeadzone=0.330000\nMaxDifficulty=5\n");
  EXPECT_EQ(root.Entries("Global"), (std::vector<std::string>{"Definitions.txt", "Settings.txt"}));
}

TEST_F(SettingsDialog, TheListOffersItsFirstEntry) {
  // choose=0 picks the first sorted entry, 1024*768, and that overrides the 800*600 typed just
  // before.
  ToolRun run = RunTool(root.path(), "resolution=800*600;choose=0;press=save");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "result: saved")) << run.output;
  EXPECT_EQ(root.Read("Global/Settings.txt"),
            "Resolution=1024*768\r\nfullscreen=0\r\nshadow=1\r\ndeadzone=0.1\r\n");
  // Definitions is rewritten although no slider moved, so deadzone=0.9 comes back clamped to
  // 0.800000.
  EXPECT_EQ(root.Read("Global/Definitions.txt"),
            "// \xb3\xa3\xc1\xbf\nDifficulty=2.000000\ndeadzone=0.800000\nMaxDifficulty=5\n");
}

// Enter presses "保存 退出" wherever the focus is, except on the other push button;
// it never toggles the check box it is pressed on.
TEST_F(SettingsDialog, EnterPressesTheDefaultButton) {
  // These are the focus positions where Enter must save. The cancel button is checked separately
  // below, because Enter there closes without saving.
  const char* savingFocus[] = {"resolution", "fullscreen", "difficulty", "save"};
  for (const char* focus : savingFocus) {
    SCOPED_TRACE(focus);
    // Settings is reset each round because the previous round saved 640*480 into it.
    root.Write("Global/Settings.txt", kSettings);
    ToolRun run = RunTool(root.path(), std::string("resolution=640*480;focus=") + focus + ";press=enter");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "result: saved")) << run.output;
    EXPECT_EQ(root.Read("Global/Settings.txt"),
              "Resolution=640*480\r\nfullscreen=0\r\nshadow=1\r\ndeadzone=0.1\r\n");
  }
  // The saves above also rewrote Definitions, so both fixtures are restored before ExpectUnchanged
  // compares against them.
  root.Write("Global/Settings.txt", kSettings);
  root.Write("Global/Definitions.txt", kDefinitions);
  ExpectUnchanged(RunTool(root.path(), "resolution=640*480;focus=cancel;press=enter"));
}

TEST_F(SettingsDialog, CancelWritesNothing) {
  ExpectUnchanged(RunTool(root.path(), "fullscreen=1;difficulty=40;resolution=640*480;press=cancel"));
}

TEST_F(SettingsDialog, ClosingTheWindowOrEscapeWritesNothing) {
  ExpectUnchanged(RunTool(root.path(), "shadow=0;deadzone=5;press=close"));
  // Focus is on the shadow box whose value was changed, yet Escape must close without saving.
  ExpectUnchanged(RunTool(root.path(), "shadow=0;focus=shadow;press=escape"));
}

TEST(SettingsDialogBadInput, MissingFilesShowTheInitialValues) {
  TempFolder root;
  // Only a lowercase global folder exists. The dump must show the initial values, and cancelling
  // must leave that folder empty.
  root.MakeFolder("global");
  ToolRun run = RunTool(root.path(), "dump;press=cancel");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "fullscreen=0 shadow=0 resolution=800*600")) << run.output;
  EXPECT_TRUE(Has(run.output, "difficulty=10 1.000000")) << run.output;
  EXPECT_TRUE(Has(run.output, "deadzone=20 0.200000")) << run.output;
  EXPECT_TRUE(root.Entries("global").empty());
}

TEST(SettingsDialogBadInput, AFailedSaveIsReportedAndTheDialogStaysOpen) {
  TempFolder root;  // no Global folder: nowhere to write
  ToolRun run = RunTool(root.path(), "fullscreen=1;press=save;press=cancel");
  ASSERT_EQ(run.status, 0) << run.output;
  // The error is only a message, so the dialog keeps running, and the later press=cancel still
  // reaches it and ends the run as "closed".
  EXPECT_NE(run.output.find("message: 保存失败: "), std::string::npos) << run.output;
  EXPECT_TRUE(Has(run.output, "result: closed")) << run.output;
  EXPECT_TRUE(root.Entries("").empty());
}

}  // namespace
