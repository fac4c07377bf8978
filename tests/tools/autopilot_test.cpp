// orvane-autopilot as the docs run it: on a copy of the demo it writes a replay and its
// score, and the real game, given only that replay, wins the level with that score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(Autopilot, WritesAReplayThatWinsTheDemo) {
  TempRoot game, out;
  fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", game.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(fs::path(game.Path()) / "Replays");
  const std::string pilot = BuiltProgram("orvane-autopilot");
  const std::string cmd =
      "'" + pilot + "' --game '" + game.Path() + "' --out '" + out.Path() + "/run.rpl' --tries 4 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = out.Read("run.txt");
  const std::size_t at = text.find("score=");
  ASSERT_NE(at, std::string::npos) << text;
  const long score = std::atol(text.c_str() + at + 6);
  EXPECT_GT(score, 0);
  EXPECT_FALSE(game.Exists("Replays/run.rpl"));  // the game root is left as it was

  GameRun run = RunOrvane({"--root", game.Path(), "--headless", "--replay", out.Path() + "/run.rpl"}, {}, 60000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string over = "level over,2.000000," + std::to_string(score) + ".000000,";
  EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), over), run.messages.end());

  // Anything but a game root is refused.
  EXPECT_NE(std::system(("'" + pilot + "' --game '" + out.Path() + "' >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
