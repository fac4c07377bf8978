// Input replays through the real program: a run driven by a written replay is recorded,
// and playing the recording back headless and in a window gives the same link messages
// and the same record file, byte for byte. Damaged replays are refused before the game
// starts.
#include <gtest/gtest.h>

#include "app/input_replay.h"
#include "input/replay_file.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using input::InputEvent;

// A game that shows everything it reads each step: Space, joystick axis 0, button 0, the
// hat and a random number; a button that reports its clicks; Space presses counted in
// the record file. It quits itself after 30 steps.
struct ReplayRoot {
  ReplayRoot() {
    root.Write("Global/Settings.txt", "Resolution=800*600\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
    root.Write("Global/Definitions.txt", "[defs]\n");
    root.Write("Global/GlobalFonts.txt", "// none\n");
    root.Write("Global/ExtraGlobalVariables.dat", "");
    root.Write("UI/Menu.txt", "script=Menu.script\n[Go]\ntype=button\nposx=100\nposy=100\nsizex=100\nsizey=50\n"
                              "cmdlclick=5\ncmdcontact=6\ncmdlosecontact=7\n");
    root.Write("UI/Menu.script", "[OnCommand]\nReportMsg(\"menu\",input0,input1,input2)\n");
    root.Write("Global/GameMain.script",
               "#taskvar n\n[OnStart]\nGUI.LoadFromFile(\"$\\UI\\Menu.txt\")\nStartThread(Watch,Watch)\n"
               "[Watch]\nwhile(n < 30)\nn := n + 1\n"
               "ReportMsg(\"step\",n,CheckKeyDown(32),CheckAxisState(0),CheckJSButtonDown(0),CheckJSPOV(),"
               "Random(0,100))\n"
               "if(CheckKeyDown(32))\nrecord.Presses := record.Presses + 1\nend\nwait(1)\nend\nFrame.QuitGame()\n");
  }
  // Each run starts from the same record file.
  GameRun Run(std::vector<std::string> args, bool window) {
    root.Write("Global/Record.dat", "[data]\nPresses=0\n");
    args.insert(args.end(), {"--root", root.Path(), "--no-dialogs"});
    if (!window) args.push_back("--headless");
    return RunOrvane(args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  }
  TempRoot root;
};

// Input a player might give: the mouse onto the button and a click (800 x 600 window:
// virtual points), Space held for a few steps, the stick pushed, button 0 and the hat.
input::Replay Driving() {
  input::Replay r;
  r.seed = 12345;
  r.joystick = input::JoystickOpen::Connected;
  r.steps.resize(30);
  for (auto& step : r.steps) {  // the stick at rest, the hat centred
    step.joystick.axes.fill(32767);
    step.joystick.pov = 65535;
  }
  r.steps[3].events = {{InputEvent::Move, 150, 120}};
  r.steps[5].events = {{InputEvent::LeftDown, 150, 120}, {InputEvent::LeftUp, 150, 120}};
  r.steps[6].events = {{InputEvent::Move, 10, 10}, {InputEvent::Wheel, 1, 0}};
  for (int i = 8; i < 12; ++i) input::SetKeyBit(r.steps[i].keys, 32, true);
  for (int i = 10; i < 20; ++i) {
    r.steps[i].joystick.axes[0] = 65535;
    r.steps[i].joystick.buttons = 1;
    r.steps[i].joystick.buttonCount = 1;
    r.steps[i].joystick.pov = 9000;
  }
  for (int i = 20; i < 24; ++i) input::SetKeyBit(r.steps[i].keys, 32, true);
  return r;
}

TEST(Replay, RecordingPlaysBackTheSameHeadlessAndInAWindow) {
  ReplayRoot g;
  std::string error;
  ASSERT_TRUE(input::WriteReplayFile(g.root.Path() + "/driving.rpl", Driving(), error)) << error;

  GameRun driven = g.Run({"--replay", g.root.Path() + "/driving.rpl", "--record", g.root.Path() + "/rec.rpl"}, true);
  ASSERT_EQ(driven.exitCode, 0) << driven.stderrText;
  const std::string record = g.root.Read("Global/Record.dat");
  EXPECT_EQ(record, "[data]\nPresses=8.000000\n");
  // The input reached the game: clicks, Space, the stick, and the seed drew these numbers.
  auto has = [&](const std::string& m) {
    return std::find(driven.messages.begin(), driven.messages.end(), m) != driven.messages.end();
  };
  EXPECT_TRUE(has("menu,6.000000,987654336.000000,987654336.000000,")) << testing::PrintToString(driven.messages);
  EXPECT_TRUE(has("menu,5.000000,50.000000,20.000000,"));
  EXPECT_TRUE(has("menu,7.000000,987654336.000000,987654336.000000,"));
  EXPECT_TRUE(has("step,8.000000,0.000000,0.000000,0.000000,-1.000000,49.589996,"));
  EXPECT_TRUE(has("step,11.000000,1.000000,135.111343,1.000000,1.570796,17.320000,"));

  for (bool window : {false, true}) {
    GameRun again = g.Run({"--replay", g.root.Path() + "/rec.rpl", "--record", g.root.Path() + "/again.rpl"}, window);
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    EXPECT_EQ(again.messages, driven.messages) << (window ? "window" : "headless");
    EXPECT_EQ(g.root.Read("Global/Record.dat"), record);
    EXPECT_EQ(g.root.Read("again.rpl"), g.root.Read("rec.rpl"));
  }
}

TEST(Replay, DamagedFilesAreRefusedBeforeTheGameStarts) {
  ReplayRoot g;
  const std::string good = input::EncodeReplay(Driving());
  std::string otherVersion = good;
  otherVersion[8] = 3;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 7), "truncated"},
      {"another version", otherVersion, "recorded by another version (format 3"},
      {"a flipped bit", flipped, "corrupt"},
      {"not a replay", "3 move 10 10\n", "not a replay file"},
  };
  for (const Case& c : cases) {
    g.root.Write("bad.rpl", c.bytes);
    GameRun run = g.Run({"--replay", g.root.Path() + "/bad.rpl"}, false);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << c.name << ": " << run.stderrText;
    EXPECT_TRUE(run.messages.empty()) << c.name;
  }
}

}  // namespace

namespace {

// What the main loop hands the recorder comes back from the player step by step: events
// once, cursor readings in order, and the events of a step that never ran (the quit).
TEST(ReplayInTheLoop, RecorderAndPlayerAgree) {
  ReplayRecorder rec;
  rec.Start(77, input::JoystickOpen::NoDriver);
  rec.NoteEvent({InputEvent::Move, 1, 2});
  input::KeyBits keys{}, pressed{};
  input::SetKeyBit(keys, 65, true);
  input::SetKeyBit(pressed, 65, true);
  input::SetKeyBit(pressed, 66, true);  // tapped between the steps
  rec.NoteDevices(keys, pressed, input::StartJoystick());
  rec.NoteCursor({true, true, 5, 6});
  rec.NoteCursor({true, false, 7, 8});
  rec.EndStep();
  rec.EndStep();  // a paused step: nothing new, the keys carry over
  rec.NoteEvent({InputEvent::Quit});
  TempRoot dir;
  std::string error;
  ASSERT_TRUE(rec.Save(dir.Path() + "/r.rpl", error)) << error;

  ReplayPlayer player;
  ASSERT_TRUE(player.Load(dir.Path() + "/r.rpl", error)) << error;
  EXPECT_EQ(player.Played().seed, 77u);
  EXPECT_EQ(player.Played().joystick, input::JoystickOpen::NoDriver);
  ASSERT_EQ(player.StepCount(), 3);
  EXPECT_EQ(player.TakeEvents(0), (std::vector<InputEvent>{{InputEvent::Move, 1, 2}}));
  EXPECT_TRUE(player.TakeEvents(0).empty());  // once
  EXPECT_TRUE(input::KeyBit(player.Step(1)->keys, 65));
  EXPECT_EQ(player.Step(0)->pressed, pressed);
  EXPECT_EQ(player.Step(1)->pressed, input::KeyBits{});  // presses do not carry over
  input::CursorSample c;
  ASSERT_TRUE(player.NextCursor(0, c));
  EXPECT_EQ(c, (input::CursorSample{true, true, 5, 6}));
  ASSERT_TRUE(player.NextCursor(0, c));
  EXPECT_EQ(c, (input::CursorSample{true, false, 7, 8}));
  EXPECT_FALSE(player.NextCursor(0, c));
  EXPECT_FALSE(player.NextCursor(1, c));
  EXPECT_EQ(player.TakeEvents(2), (std::vector<InputEvent>{{InputEvent::Quit}}));
  EXPECT_EQ(player.Step(3), nullptr);
}

}  // namespace
