/*
 * Runs the settings tool and then the game against one temporary root, checking that what the tool
 * saves is what the game starts with. The screenshot's size shows the resolution, and the game
 * script reports its two constants.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_run.h"
#include "support/png_size.h"
#include "support/temp_root.h"

namespace {

// Runs the real settings dialog under Xvfb, driven by its test script.
int RunSettingsTool(const std::string& root, const std::string& script) {
  // The tool reads its scripted presses from this variable, which is cleared once the runs are
  // over so later tests do not inherit it.
  setenv("ORVANE_SETTINGS_TEST", script.c_str(), 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string cmd = "timeout 90 xvfb-run -a '" + BuiltProgram("orvane-settings") + "' --root '" + root + "' >/dev/null 2>&1";
  int status = -1;
  for (int attempt = 0; attempt < 3 && status != 0; ++attempt) {  // xvfb-run may race for a display
    int raw = std::system(cmd.c_str());
    // A run ended by a signal counts as -1, so it is retried like a failed one.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  unsetenv("ORVANE_SETTINGS_TEST");
  return status;
}

TEST(SettingsToGame, TheGameStartsWithWhatTheToolSaved) {
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=1\ndeadzone=0.1\n");
  root.Write("Global/Definitions.txt", "Difficulty=1.000000\ndeadzone=0.100000\n");
  root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"constants\",Difficulty,deadzone)\n");
  ASSERT_EQ(RunSettingsTool(root.Path(), "resolution=1024*768;difficulty=25;deadzone=33;press=save"), 0);

  GameRun run = RunOrvane({"--root", root.Path(), "--steps", "2", "--screenshot", root.Path() + "/shot.png",
                           "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(PngSize(root.Read("shot.png")), std::make_pair(1024, 768));
  ASSERT_FALSE(run.messages.empty());
  // The tool's 25 and 33 arrive in the game's constants as 2.5 and 0.33.
  EXPECT_EQ(run.messages.back(), "constants,2.500000,0.330000,");
}

}  // namespace
