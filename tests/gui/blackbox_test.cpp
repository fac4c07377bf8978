// The real program under the offscreen driver, driven by a replay of mouse and key input:
// the title screen's button, the level it starts and a shot, seen over the debug link;
// and headless runs of layouts whose load stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// A layout whose load stops (no sections, or a control of no known type) leaves its
// layer's task disabled: GUI.Command and SUI.Command then start threads that never run,
// with no report, and the next load drops them. The layout's script is compiled before
// the sections are read, so its error comes first. Both layers, in a headless run.
TEST(StoppedLayouts, CommandsToTheLayerStayQuiet) {
  for (const std::string layer : {"GUI", "SUI"}) {
    TempRoot root;
    const std::string steps = layer + ".LoadFromFile(\"$\\UI\\NoSections.txt\")\n" + layer +
                              ".Command(1)\nwait(2)\nReportMsg(\"no sections\")\n" + layer +
                              ".LoadFromFile(\"$\\UI\\BadType.txt\")\n" + layer +
                              ".Command(2)\nwait(2)\nReportMsg(\"bad type\")\n" + layer +
                              ".LoadFromFile(\"$\\UI\\Good.txt\")\n" + layer +
                              ".Command(3)\nwait(2)\nFrame.QuitGame()\n";
    if (layer == "GUI") {
      root.Write("Global/GameMain.script", "[OnStart]\n" + steps);
    } else {
      root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\S.script\")\n");
      root.Write("Scenes/S.script", "[OnStart]\n" + steps);
    }
    root.Write("UI/NoSections.txt", "script=Broken.script\n");
    root.Write("UI/Broken.script", "[OnCommand]\nReportMsg(\"broken command\",input0)\n[Later]\nx = 2\n");
    root.Write("UI/BadType.txt", "script=Menu.script\n[A]\ntype=button\n[B]\ntype=slider\n");
    root.Write("UI/Good.txt", "script=Menu.script\n[A]\ntype=button\n");
    root.Write("UI/Menu.script",
               "[OnStart]\nReportMsg(\"menu start\")\n[OnCommand]\nReportMsg(\"menu command\",input0)\n");
    GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "40", "--no-dialogs"});
    ASSERT_EQ(run.exitCode, 0) << layer << run.stderrText;
    EXPECT_EQ(run.WithoutMissingGlobals(),
              (Messages{"[File]=Broken.script\n[script]=Later:\n[Instruction Line]=0:\n x = 2\nx = 2:Unknow Command\n",
                        "UI:\xB6\xC1\xC8\xA1sectionlist\xCA\xA7\xB0\xDC", "no sections,", "Unrecognized value:slider",
                        "bad type,", "menu start,", "menu command,3.000000,"}))
        << layer;
  }
}

}  // namespace
