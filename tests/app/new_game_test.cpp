// orvane --new: a first game root that starts clean, checks clean and runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/replay_file.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

TEST(NewGame, StartsWithoutAReportAndChecksClean) {
  TempRoot parent;
  std::string root = parent.Path() + "/MyGame";
  GameRun made = RunOrvane({"--new", root});
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;

  GameRun run = RunOrvane({"--root", root, "--headless", "--steps", "130"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");  // no report of any kind
  std::vector<std::string> want = {"game started,0.000000,", "seconds,1.000000,", "seconds,2.000000,"};
  EXPECT_EQ(run.Utf8(), want);
  EXPECT_EQ(parent.Read("MyGame/Global/Record.dat"), "[data]\nRuns=1.000000\n");

  // A deleted or emptied save: the game still starts, from the records' stand-ins.
  for (bool emptied : {false, true}) {
    if (emptied) parent.Write("MyGame/Global/Record.dat", "[data]\n");
    else std::filesystem::remove(root + "/Global/Record.dat");
    GameRun again = RunOrvane({"--root", root, "--headless", "--steps", "70"});
    EXPECT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.stderrText, "");
    EXPECT_EQ(again.Utf8(), (std::vector<std::string>{"game started,0.000000,", "seconds,1.000000,"})) << emptied;
  }

  GameRun check = RunOrvane({"--check", "--root", root});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_NE(check.stdoutText.find("1 script(s) checked, 0 failed, 0 error(s), 0 warning(s)"), std::string::npos)
      << check.stdoutText;
}

// The shooter template checks clean and plays: a replay whose input is a quick tap of
// Space on the title (down and up between two steps, never down at a step) starts the
// level, Space held fires, and the wave fires back until the ship is lost and the title
// comes back with the best score kept.
TEST(NewGame, ShooterTemplateChecksCleanAndPlays) {
  TempRoot parent;
  const std::string root = parent.Path() + "/Shooter";
  GameRun made = RunOrvane({"--new", root, "--template", "shooter"});
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;

  GameRun check = RunOrvane({"--check", "--root", root});
  EXPECT_EQ(check.exitCode, 0) << check.stdoutText;
  EXPECT_NE(check.stdoutText.find("0 failed, 0 error(s), 0 warning(s)"), std::string::npos) << check.stdoutText;

  input::Replay tap;
  tap.steps.resize(2400);
  input::SetKeyBit(tap.steps[30].pressed, 32, true);
  for (int i = 200; i < 500; ++i) input::SetKeyBit(tap.steps[static_cast<std::size_t>(i)].keys, 32, true);
  std::string error;
  ASSERT_TRUE(input::WriteReplayFile(parent.Path() + "/tap.rpl", tap, error)) << error;
  GameRun run = RunOrvane({"--root", root, "--headless", "--replay", parent.Path() + "/tap.rpl"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> m = run.Utf8();
  auto has = [&](const std::string& prefix) {
    return std::any_of(m.begin(), m.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("shooter started,0.000000,")) << testing::PrintToString(m);
  EXPECT_TRUE(has("level started"));
  EXPECT_TRUE(has("raider down,"));
  EXPECT_TRUE(has("ship hit,"));
  EXPECT_TRUE(has("level over,"));
  EXPECT_NE(parent.Read("Shooter/Global/Record.dat").find("Best="), std::string::npos);

  // A new player without a save: the record's stand-in lets every script load.
  std::filesystem::remove(root + "/Global/Record.dat");
  GameRun fresh = RunOrvane({"--root", root, "--headless", "--steps", "5"});
  EXPECT_EQ(fresh.exitCode, 0) << fresh.stderrText;
  const std::vector<std::string> started = fresh.Utf8();
  EXPECT_NE(std::find(started.begin(), started.end(), "shooter started,0.000000,"), started.end())
      << testing::PrintToString(started);
}

TEST(NewGame, NeverWritesIntoAFolderInUse) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\n");
  GameRun run = RunOrvane({"--new", root.Path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("not empty"), std::string::npos) << run.stderrText;
  EXPECT_EQ(root.Read("Global/GameMain.script"), "[OnStart]\n");
  run = RunOrvane({"--new", root.Path() + "/New", "--template", "racer"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("no template 'racer'"), std::string::npos) << run.stderrText;
}

}  // namespace
