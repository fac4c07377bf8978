// A logic step that never ends: a loop whose only wait is wait(0) keeps the game inside
// one step. The step watchdog names the script line it runs, over the link and on
// standard error, and lets it run; the check warns about the same loop before a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

std::string LastStartingWith(const GameRun& run, const std::string& prefix) {
  for (auto it = run.messages.rbegin(); it != run.messages.rend(); ++it)
    if (it->rfind(prefix, 0) == 0) return *it;
  return {};
}

// The demo with its player's bolt waiting wait(0) instead of wait(1): the first shot
// the shipped replay fires never leaves its step. The check names the loop's while
// (line 3); the running game names the statement it keeps coming back to, the wait(0)
// (line 4: the loop's end tests the condition and goes on there).
TEST(LongStep, TheDemosBoltLoopingOnWaitZeroIsNamedByFileAndLine) {
  TempRoot root;
  fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", root.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string shot = root.Read("World/Weapons/shot.script");
  std::size_t at = shot.find("wait(1)");
  ASSERT_NE(at, std::string::npos);
  root.Write("World/Weapons/shot.script", shot.replace(at, 7, "wait(0)"));

  GameRun check = RunOrvane({"--check", "--root", root.Path()});
  EXPECT_NE(check.stdoutText.find("World/Weapons/shot.script:3: warning: nothing in this loop can change its "
                                  "condition, so once it holds the loop never ends and its only waits are wait(0)"),
            std::string::npos)
      << check.stdoutText;

  // A slow machine may also take longer than the limit to load the level: the run ends
  // at the report of the bolt's step, not at the first report.
  const std::string where = "$\\World\\Weapons\\shot.script:4, function OnStart, thread OnStart, task shot.script";
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--step-limit", "0.5", "--replay",
                           root.Path() + "/Replays/win.rpl"},
                          {}, 120000, "Long step: $\\World\\Weapons\\shot.script");
  ASSERT_FALSE(run.messages.empty()) << run.stderrText;
  EXPECT_EQ(LastStartingWith(run, "Long step: " + where + " (the step has run "), run.messages.back())
      << run.messages.back();
  EXPECT_NE(run.stderrText.find("orvane: long step: " + where), std::string::npos) << run.stderrText;
}

// The report comes once per long step, and the step goes on to its end: the limit is
// far below what three million rounds of a loop take.
TEST(LongStep, ReportedOnceAndTheStepGoesOn) {
  TempRoot root;
  root.Write("Global/GameMain.script",
             "[OnStart]\nn := 0\nwhile(n < 3000000)\nn := n + 1\nwait(0)\nend\nReportMsg(\"done\")\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3"}, {"ORVANE_STEP_LIMIT=0.01"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  int reports = 0;
  const std::string report = "Long step: $\\Global\\GameMain.script:4, function OnStart, thread OnStart (";
  for (const std::string& m : run.messages) reports += m.rfind(report, 0) == 0;
  EXPECT_EQ(reports, 1) << run.stderrText;
  EXPECT_EQ(run.messages.back(), "done,");
}

TEST(LongStep, NoLimitNoReport) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\nn := 0\nwhile(n < 300000)\nn := n + 1\nend\nReportMsg(\"done\")\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3", "--step-limit", "0"},
                          {"ORVANE_STEP_LIMIT=0.001"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.messages.back(), "done,");
  EXPECT_EQ(run.stderrText.find("long step"), std::string::npos) << run.stderrText;
}

}  // namespace
