// The scene lifecycle seen from outside: a game root whose scripts report over the debug
// link, run headless for a few steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using Messages = std::vector<std::string>;

// A root with settings, the main script and the given scene scripts (name -> text).
struct SceneRoot {
  // Writes a minimal game root into a fresh temporary directory: the settings, a definitions file,
  // the given main script and each scene script under Scenes/.
  explicit SceneRoot(const std::string& main,
                     const std::vector<std::pair<std::string, std::string>>& scenes = {}) {
    root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
    root.Write("Global/Definitions.txt", "[defs]\nUnused=0\n");
    root.Write("Global/GameMain.script", main);
    for (const auto& [name, text] : scenes) root.Write("Scenes/" + name, text);
  }
  // Runs the game for steps logic steps; keeps the messages that start with one of the
  // script markers (everything a test script sends begins with a lower-case word).
  Messages Run(int steps) {
    // Runs the engine as a separate headless process for the given number of logic steps. A
    // non-zero exit fails the test, but the messages are still returned.
    GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", std::to_string(steps)});
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    all = run.Utf8();
    return all;
  }
  Messages With(const std::string& prefix) const {
    Messages out;
    for (const auto& m : all)
      if (m.rfind(prefix, 0) == 0) out.push_back(m);
    return out;
  }
  TempRoot root;
  Messages all;
};

// The numbers after StartScene's path arrive as input0 to input3 of the scene's OnStart. The main
// script passes 7 * 2 as the fourth value, so input3 is 14.
TEST(SceneLifecycle, StartSceneHandsItsNumbersToOnStartInOrder) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\",3,1.5,-2,7 * 2)\n",
              {{"a.script", "[OnStart]\nReportMsg(\"start\",input0,input1,input2,input3)\n"}});
  r.Run(3);
  // Numbers are written with six decimals, and every value, the last one included, is followed by
  // a comma.
  EXPECT_EQ(r.With("start"), (Messages{"start,3.000000,1.500000,-2.000000,14.000000,"}));
}

TEST(SceneLifecycle, SceneCommandDeliversStringsAsStringsAndNothingWithoutArguments) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\")\nScene.Command(7,\"12\",\"hello\")\n"
              "Scene.Command()\nwait(1)\nScene.Command(8)\n",
              {{"a.script", "[OnCommand]\nReportMsg(\"cmd\",input0,input1,input2)\n"}});
  // Scene.Command() with no arguments raises nothing, so two of the three calls reach OnCommand.
  // The call after wait(1) arrives in a later step.
  r.Run(4);
  Messages cmd = r.With("cmd");
  ASSERT_EQ(cmd.size(), 2u) << ::testing::PrintToString(r.all);
  // The text "12" stays text and does not become 12.000000.
  EXPECT_EQ(cmd[0], "cmd,7.000000,12,hello,");
  // A runner handed one value reads beyond its table for input1 and input2.
  EXPECT_EQ(cmd[1].rfind("cmd,8.000000,", 0), 0u) << cmd[1];
}

TEST(SceneLifecycle, FrameCommandTextArgumentDeliversTheSlotsLastNumber) {
  SceneRoot r("[OnStart]\nFrame.Command(5,6)\nFrame.Command(\"x\",9)\n"
              "[OnCommand]\nReportMsg(\"fc\",input0,input1)\n");
  r.Run(2);
  // A numeric first argument is delivered as given. With text in that position, input0 shows 5
  // again, the last number that slot held, while the 9 comes through as usual.
  EXPECT_EQ(r.With("fc"), (Messages{"fc,5.000000,6.000000,", "fc,5.000000,9.000000,"}));
}

TEST(SceneLifecycle, LogicPauseFreezesTheSceneScriptWhileTheMainScriptRunsOn) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\")\nStartThread(T,Main)\n"
              "[Main]\ni := 0\nwhile(i < 8)\ni := i + 1\nif(i == 3)\nScene.LogicPause()\nend\n"
              "if(i == 6)\nScene.LogicContinue()\nend\nReportMsg(\"main\",i)\nwait(1)\nend\n",
              {{"a.script", "[OnStart]\nn := 0\nwhile(1)\nn := n + 1\nReportMsg(\"scene\",n)\nwait(1)\nend\n"}});
  r.Run(8);
  Messages seen;
  for (const auto& m : r.all)
    if (m.rfind("main", 0) == 0 || m.rfind("scene", 0) == 0) seen.push_back(m);
  // Both scripts report once per step. The main loop pauses the scene when i reaches 3 and
  // continues it at 6. So the scene's counter holds at 2 through main 3 to 5 and resumes with 3
  // after main 6. Within a step, the main script reports before the scene.
  const Messages expected{
      "main,1.000000,", "scene,1.000000,", "main,2.000000,", "scene,2.000000,",
      "main,3.000000,", "main,4.000000,",  "main,5.000000,", "main,6.000000,",
      "scene,3.000000,", "main,7.000000,", "scene,4.000000,", "main,8.000000,", "scene,5.000000,"};
  EXPECT_EQ(seen, expected);
}

TEST(SceneLifecycle, StopSceneStopsTheScenesThreads) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\")\nwait(3)\nReportMsg(\"stopping\")\n"
              "Frame.StopScene()\nScene.Command(1)\nwait(3)\nReportMsg(\"restart\")\n"
              "Frame.StartScene(\"$\\Scenes\\a.script\")\n",
              {{"a.script", "[OnStart]\nStartThread(Loop,Loop)\n[Loop]\nwhile(1)\nReportMsg(\"loop\")\nwait(1)\nend\n"
                            "[OnCommand]\nReportMsg(\"cmd\")\n"}});
  // Nine steps give three loop reports before the stop, none during the three waits after it, and
  // three after the restart. The cmd filter shows that a Scene.Command sent to a stopped scene
  // reaches no handler.
  r.Run(9);
  Messages seen;
  for (const auto& m : r.all)
    if (m == "loop," || m == "stopping," || m == "restart," || m == "cmd,") seen.push_back(m);
  const Messages expected{"loop,", "loop,", "loop,", "stopping,", "restart,", "loop,", "loop,", "loop,"};
  EXPECT_EQ(seen, expected);
}

TEST(SceneLifecycle, SceneScriptMayStopOrReplaceItself) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\")\nwait(3)\nFrame.StartScene(\"$\\Scenes\\b.script\")\n",
              {{"a.script", "[OnStart]\nReportMsg(\"a\")\nFrame.StopScene()\nReportMsg(\"never\")\n"},
               {"b.script", "[OnStart]\nReportMsg(\"b\")\nFrame.StartScene(\"$\\Scenes\\c.script\")\nReportMsg(\"never\")\n"},
               {"c.script", "[OnStart]\nwait(1)\nReportMsg(\"c\")\n"}});
  // A scene that stops or replaces itself ends its own OnStart at once, so no "never" line
  // appears. c reports after its wait(1), within the six steps.
  r.Run(6);
  Messages seen;
  for (const auto& m : r.all)
    if (m == "a," || m == "b," || m == "c," || m == "never,") seen.push_back(m);
  EXPECT_EQ(seen, (Messages{"a,", "b,", "c,"}));
}

TEST(SceneLifecycle, BadInputIsReportedAndTheGameGoesOn) {
  SceneRoot r("[OnStart]\nFrame.StartScene(\"$\\Scenes\\a.script\")\nwait(1)\nFrame.StartScene(\"\")\n"
              "Scene.Command(1)\nwait(2)\nFrame.StopScene()\nFrame.StartScene(\"$\\Scenes\\broken.script\")\n"
              "wait(2)\nReportMsg(\"alive\")\n",
              {{"a.script", "[OnStart]\nwhile(1)\nReportMsg(\"tick\")\nwait(1)\nend\n"},
               {"broken.script", "[OnStart]\nReportMsg(\"broken start\")\nif(\n"}});
  r.Run(8);
  // Exactly one report with this prefix must appear over the whole run.
  EXPECT_EQ(r.With("Scene\xE8\x84\x9A\xE6\x9C\xAC\xE4\xB8\x8D\xE8\x83\xBD\xE8\xAF\xBB\xE5\x8F\x96:").size(), 1u)
      << ::testing::PrintToString(r.all);  // "Scene脚本不能读取:"
  // The empty path kept the scene running: it ticks on steps 1 to 3.
  EXPECT_EQ(r.With("tick").size(), 3u);
  // The broken script is refused as a whole, so even the report placed before its syntax error
  // never runs.
  EXPECT_TRUE(r.With("broken start").empty());
  // The main script keeps running past both failures and reaches its last line.
  EXPECT_EQ(r.With("alive").size(), 1u);
}

}  // namespace

namespace {

TEST(SceneLifecycle, DemoGameStartsAndStopsItsFirstScene) {
  // The demo root, run for 200 steps, must start its first scene with 1, send it the command intro
  // with 2, and then stop it, in that order.
  GameRun run = RunOrvane({"--root", ORVANE_DEMO_ROOT, "--headless", "--steps", "200"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  Messages seen;
  for (const auto& m : run.Utf8())
    if (m.rfind("scene", 0) == 0) seen.push_back(m);
  EXPECT_EQ(seen, (Messages{"scene started,1.000000,", "scene command,intro,2.000000,", "scene stopped,"}));
}

}  // namespace
