// orvane --new: a first game root that starts clean, checks clean and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

// A fresh root from --new, run headless for 130 steps, gives the start report and two "seconds"
// reports, while 70 steps below gives only the first. The run also leaves a Record.dat with
// Runs=1.
TEST(NewGame, StartsWithoutAReportAndChecksClean) {
  TempRoot parent;
  std::string root = parent.Path() + "/MyGame";
  GameRun made = RunOrvane({"--new", root});
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;

  GameRun run = RunOrvane({"--root", root, "--headless", "--steps", "130"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // Exact equality, not a search, so any console report at all, even a harmless one, fails the
  // test.
  EXPECT_EQ(run.stderrText, "");  // no report of any kind
  std::vector<std::string> want = {"game started,0.000000,", "seconds,1.000000,", "seconds,2.000000,"};
  EXPECT_EQ(run.Utf8(), want);
  EXPECT_EQ(parent.Read("MyGame/Global/Record.dat"), "[data]\nRuns=1.000000\n");

  // A deleted or emptied save: the game still starts, from the records' stand-ins.
  for (bool emptied : {false, true}) {
    // One pass rewrites Record.dat as a bare section and the other deletes it. Either way the next
    // start reports 0 and adds no console text, as if no run had been saved.
    if (emptied) parent.Write("MyGame/Global/Record.dat", "[data]\n");
    else std::filesystem::remove(root + "/Global/Record.dat");
    GameRun again = RunOrvane({"--root", root, "--headless", "--steps", "70"});
    EXPECT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.stderrText, "");
    EXPECT_EQ(again.Utf8(), (std::vector<std::string>{"game started,0.000000,", "seconds,1.000000,"})) << emptied;
  }

  // The check must count the single script a new root has and find no errors or warnings.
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
  // Exit code 2 alone is not enough: the existing script is read back to prove --new wrote
  // nothing.
  EXPECT_NE(run.stderrText.find("not empty"), std::string::npos) << run.stderrText;
  EXPECT_EQ(root.Read("Global/GameMain.script"), "[OnStart]\n");
}

}  // namespace
