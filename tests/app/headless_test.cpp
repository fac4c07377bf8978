// The game program seen from outside: a game root, a run, and a monitor on the link.
#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

TEST(Headless, MissingSettingsIsReportedOnTheLinkAndTheGameRunsOn) {
  TempRoot root;
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages[0], "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:Settings.txt");
}

TEST(Headless, DemoRootRunsQuicklyAndQuietly) {
  GameRun run = RunOrvane({"--root", std::string(getenv("ORVANE_SOURCE_DIR")) + "/game", "--headless", "--steps", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  for (const auto& m : run.Utf8()) EXPECT_EQ(m.find("文件读取失败"), std::string::npos) << m;
}

TEST(Headless, BadOptionsFailWithUsage) {
  GameRun run = RunOrvane({"--steps", "many"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("usage:"), std::string::npos);
  run = RunOrvane({"--root", "/nonexistent/place", "--headless"});
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
