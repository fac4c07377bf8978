// orvane --new: a first game root that starts clean, checks clean and runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  GameRun check = RunOrvane({"--check", "--root", root});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_NE(check.stdoutText.find("1 script(s) checked, 0 failed, 0 error(s), 0 warning(s)"), std::string::npos)
      << check.stdoutText;
}

TEST(NewGame, NeverWritesIntoAFolderInUse) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\n");
  GameRun run = RunOrvane({"--new", root.Path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("not empty"), std::string::npos) << run.stderrText;
  EXPECT_EQ(root.Read("Global/GameMain.script"), "[OnStart]\n");
}

}  // namespace
