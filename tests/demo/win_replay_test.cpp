// The shipped replay (game/Replays/win.rpl) wins the demo level through input alone:
// played headless on a copy of game/ as it is, it clicks Start on the title, flies the
// fighter through every wave and the boss with the keys and, for one stretch, the
// joystick, and wins with the score kept beside it (win.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "input/replay_file.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// The replay holds input, not the game: any change to the level's logic makes it fly
// into what it never saw.
const char* const kRemake =
    "\nThe shipped replay no longer wins: the demo's logic changed since it was made. Remake it "
    "(docs/demo-game.md, \"The shipped replay\") with\n"
    "    build/test/bin/orvane-autopilot --game game\n"
    "and commit game/Replays/win.rpl and win.txt.";

struct Shipped {
  Shipped() {
    fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", root.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The record file as shipped: a tree that has been played may hold a better score.
    root.Write("Global/Record.dat", "[data]\nHighScore=0.000000\nStage=1.000000\n");
    const std::string text = root.Read("Replays/win.txt");
    const std::size_t at = text.find("score=");
    if (at != std::string::npos) score = std::atol(text.c_str() + at + 6);
    std::string error;
    loaded = input::ReadReplayFile(root.Path() + "/Replays/win.rpl", replay, error);
  }
  GameRun Play(const input::Replay& r) const {
    std::string error;
    EXPECT_TRUE(input::WriteReplayFile(root.Path() + "/run.rpl", r, error)) << error;
    return RunOrvane({"--root", root.Path(), "--headless", "--replay", root.Path() + "/run.rpl"}, {}, 60000);
  }
  TempRoot root;
  long score = 0;
  bool loaded = false;
  input::Replay replay;
};

int Count(const GameRun& run, const std::string& prefix) {
  return static_cast<int>(std::count_if(run.messages.begin(), run.messages.end(),
                                        [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
}

TEST(ShippedReplay, WinsTheLevelFromTheTitle) {
  Shipped s;
  ASSERT_TRUE(s.loaded);
  ASSERT_GT(s.score, 0) << "game/Replays/win.txt names no score";
  GameRun run = s.Play(s.replay);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  const std::string over = "level over,2.000000," + std::to_string(s.score) + ".000000,";
  // The milestones in order: the title, Start, the waves, the loop let go, the boss, its
  // end, and the title again.
  const std::vector<std::string> story{"title shown,", "level started,", "loop released,", "boss arrives,",
                                       "level command,2.000000,", over, "title shown,"};
  std::vector<std::string> seen;
  for (const std::string& m : run.messages)
    if (seen.size() < story.size() && m == story[seen.size()]) seen.push_back(m);
  EXPECT_EQ(seen, story) << kRemake;
  // One end only: the fighter is not lost, and the boss (hit by several shots in its last
  // step) is destroyed once.
  EXPECT_EQ(Count(run, "level command,"), 1) << kRemake;
  EXPECT_GE(Count(run, "power-up,"), 1) << kRemake;
  EXPECT_NE(s.root.Read("Global/Record.dat").find("HighScore=" + std::to_string(s.score) + ".000000"),
            std::string::npos)
      << s.root.Read("Global/Record.dat") << kRemake;
}

// For one stretch of the level only the joystick flies and fires (J switches to it;
// the arrow keys and Space are up): with the stick left at rest, or button 0 never
// pressed, the same replay makes a different run, with fewer shots without the button.
TEST(ShippedReplay, TheJoystickStretchDrivesTheFighter) {
  Shipped s;
  ASSERT_TRUE(s.loaded);
  ASSERT_EQ(s.replay.joystick, input::JoystickOpen::Connected);
  long firstJ = -1, stick = 0;
  for (std::size_t i = 0; i < s.replay.steps.size(); ++i) {
    const input::ReplayStep& step = s.replay.steps[i];
    if (firstJ < 0 && input::KeyBit(step.keys, 74)) firstJ = static_cast<long>(i);
    const bool deflected = step.joystick.axes[0] != 32767 || step.joystick.axes[1] != 32767;
    if (!deflected && step.joystick.buttons == 0) continue;
    EXPECT_GE(firstJ, 0) << "the joystick is used before J is pressed, at step " << i;
    for (int vk : {32, 37, 38, 39, 40}) EXPECT_FALSE(input::KeyBit(step.keys, vk)) << "step " << i << " key " << vk;
    stick += deflected;
  }
  EXPECT_GT(stick, 100) << "the stick hardly moves";

  const GameRun shipped = s.Play(s.replay);
  ASSERT_EQ(shipped.exitCode, 0) << shipped.stderrText;
  struct Case {
    const char* name;
    bool stickAtRest, buttonUp;
  } cases[] = {{"the stick at rest", true, false}, {"button 0 released", false, true}};
  for (const Case& c : cases) {
    input::Replay changed = s.replay;
    for (input::ReplayStep& step : changed.steps) {
      if (c.stickAtRest) step.joystick.axes[0] = step.joystick.axes[1] = 32767;
      if (c.buttonUp) step.joystick.buttons = step.joystick.buttonCount = 0;
    }
    const GameRun run = s.Play(changed);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.stderrText;
    EXPECT_NE(run.messages, shipped.messages) << c.name;
    if (c.buttonUp) {
      EXPECT_LT(Count(run, "fire,"), Count(shipped, "fire,")) << c.name;
    }
  }
}

}  // namespace
