// The real program under the offscreen driver, driven by a replay of mouse and key input:
// the title screen's button, the level it starts and a shot, seen over the debug link.
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/replay_file.h"
#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using Messages = std::vector<std::string>;

Messages Starting(const GameRun& run, std::initializer_list<const char*> prefixes) {
  Messages out;
  for (const auto& m : run.Utf8())
    for (const char* p : prefixes)
      if (m.rfind(p, 0) == 0) out.push_back(m);
  return out;
}

TEST(TitleScreen, MouseAndKeysDriveTheDemo) {
  TempRoot dir;
  // Points on the virtual 640 x 480 screen; the Start button is (220, 250)-(420, 298).
  // The joystick was unplugged when this input was recorded.
  using input::InputEvent;
  input::Replay replay;
  replay.joystick = input::JoystickOpen::Unplugged;
  replay.steps.resize(90);
  replay.steps[5].events = {{InputEvent::Move, 80, 80}};
  replay.steps[10].events = {{InputEvent::Move, 320, 272}};  // onto Start
  replay.steps[20].events = {{InputEvent::LeftDown, 320, 272}};
  replay.steps[21].events = {{InputEvent::LeftUp, 320, 272}};
  replay.steps[30].events = {{InputEvent::Move, 80, 80}};  // title is disabled by now: no lose-contact
  for (int step = 60; step < 64; ++step) input::SetKeyBit(replay.steps[step].keys, 32, true);  // Space fires
  std::string error;
  ASSERT_TRUE(input::WriteReplayFile(dir.Path() + "/input.rpl", replay, error)) << error;
  GameRun run = RunOrvane({"--root", std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "90",
                           "--replay", dir.Path() + "/input.rpl", "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(Starting(run, {"title", "command", "level", "fire", "Joystick"}),
            (Messages{"Joystick is not Connected.", "title shown,", "title command,101.000000,987654336.000000,987654336.000000,",
                      "title command,1.000000,100.000000,22.000000,", "command,1.000000,987654336.000000,",
                      "level started,", "fire,1.000000,"}));
}

// The title screen is what the first frames show: the Start button's blue face in the
// middle of an 800 x 600 shot.
TEST(TitleScreen, ScreenshotShowsTheTitle) {
  TempRoot dir;
  GameRun run = RunOrvane({"--root", std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "120",
                           "--screenshot", dir.Path() + "/shot.png", "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  platform::Image shot;
  ASSERT_TRUE(platform::LoadImageFile(dir.Path() + "/shot.png", shot));
  ASSERT_EQ(shot.width, 800);
  auto pixel = [&](int x, int y) { return &shot.rgba[(y * shot.width + x) * 4]; };
  const std::uint8_t* button = pixel(290, 330);  // left of the caption, inside Start
  EXPECT_GT(button[2], button[0] + 40) << int(button[0]) << "," << int(button[1]) << "," << int(button[2]);
  const std::uint8_t* outside = pixel(290, 240);  // between the plate and the button
  EXPECT_GT(outside[0], outside[2]);  // the intro's warm sky
}

TEST(TitleScreen, HeadlessRunsOpenNoInputDevice) {
  GameRun run = RunOrvane({"--root", std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game", "--headless", "--steps", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(Starting(run, {"Joystick", "No joystick"}), Messages{});
  EXPECT_EQ(Starting(run, {"title"}), Messages{"title shown,"});
}

}  // namespace
