// The scene container driven directly: engine-raised commands and the update gate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/paths.h"
#include "app/bind.h"
#include "app/frame.h"
#include "app/scene.h"
#include "app/scene_commands.h"
#include "platform/dialog.h"
#include "script/api_register.h"
#include "shell/report.h"
#include "render/script_api.h"
#include "world/binding.h"
#include "scenefx/script_api.h"
#include "terrain/script_api.h"
#include "world/script_api.h"

namespace {

// Text of every debug-link report, in order. The report sink installed by Api appends to it, and
// SceneDriven::SetUp empties it before each test.
std::vector<std::string> g_links;

class Api : public testing::Environment {
 public:
  // Runs once for the whole binary before any test. Dialogs go to standard error, the scene and
  // world APIs are provided before commands, variables and functions are registered, and link
  // reports are collected.
  void SetUp() override {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    script_api::Provide(scene_api::ScriptApi());
    script_api::Provide(world::ScriptApi());
    script_api::RegisterCommands();
    script_api::RegisterEngineVariables();
    script_api::RegisterFunctions();
    report::SetSink([](report::Kind kind, std::string_view t) {
      if (kind == report::Kind::Link) g_links.emplace_back(t);
    });
  }
};
// Registering during static initialisation hands the environment to gtest, which runs its SetUp
// before the first test.
[[maybe_unused]] auto* const g_env = testing::AddGlobalTestEnvironment(new Api);

class SceneDriven : public testing::Test {
 protected:
  void SetUp() override {
    // A directory per process becomes the game root, so "$/s.script" in Start resolves into it and
    // test processes running side by side do not collide.
    dir = std::filesystem::temp_directory_path() / ("orvane-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    paths::SetGameRoot(dir.string());
    g_links.clear();
  }
  void TearDown() override {
    // g_scene is global and outlives each test, so it is stopped and unpaused here. Otherwise a
    // running or paused scene would carry over into the next test.
    g_scene.Stop();
    g_scene.logicPaused = false;
    std::filesystem::remove_all(dir);
  }
  void Start(const std::string& text, std::vector<float> numbers = {}) {
    // The temporary stream is flushed and closed at the end of this statement, before the scene
    // reads the file.
    std::ofstream(dir / "s.script") << text;
    g_scene.Start("$/s.script", numbers);
  }
  std::filesystem::path dir;
};

TEST_F(SceneDriven, MouseWheelRaisesCommand10400WithItsDirection) {
  Start("[OnCommand]\nReportMsg(input0,input1)\n");
  // Two wheel movements give two commands with code 10400. Only the direction is passed on, so -3
  // arrives as -1.
  g_scene.MouseWheel(+1);
  g_scene.MouseWheel(-3);
  g_scene.Update();
  EXPECT_EQ(g_links, (std::vector<std::string>{"10400.000000,1.000000,", "10400.000000,-1.000000,"}));
  // Handling the commands leaves no scene thread behind.
  EXPECT_EQ(g_scene.task.threads.size(), 0u);
}

TEST_F(SceneDriven, LogicPauseHoldsTheSceneTask) {
  Start("[OnStart]\nReportMsg(\"s\")\n");
  g_scene.logicPaused = true;
  // While paused, Update runs nothing, so the OnStart report waits for the first unpaused Update.
  g_scene.Update();
  EXPECT_TRUE(g_links.empty());
  g_scene.logicPaused = false;
  g_scene.Update();
  EXPECT_EQ(g_links, (std::vector<std::string>{"s,"}));
}

TEST_F(SceneDriven, StopLeavesTheSceneIdleAndCommandsGoNowhere) {
  Start("[OnStart]\nwait(100)\n[OnCommand]\nReportMsg(\"c\")\n");
  // One Update starts OnStart, which then waits 100 steps, so Stop finds a live thread to remove.
  g_scene.Update();
  g_scene.Stop();
  EXPECT_FALSE(g_scene.task.enabled);
  EXPECT_TRUE(g_scene.task.threads.empty());
  // After Stop the wheel command has no handler to reach, so nothing is reported.
  g_scene.MouseWheel(1);
  g_scene.Update();
  EXPECT_TRUE(g_links.empty());
}

TEST_F(SceneDriven, StopClearsTheTerrainButKeepsTheTextBoxAndShadows) {
  CHeightTerrain& t = g_scene.terrain;
  t.blocks.params = {100, 1, 100, 1, 1};
  t.blocks.Add("A").grid = {2, 2, {0, 0, 0, 0}};
  ASSERT_EQ(t.order.Parse({"A"}, t.blocks).stop, TerrainOrder::Stop::None);
  t.Start();
  g_scene.textBoxes.life = 100;
  g_scene.textBoxes.Add("line", {1, 1, 1, 1});
  g_scene.shadow.enabled = true;
  g_scene.Update();  // the strip fills the scene camera's view
  EXPECT_FALSE(t.tiles.Empty());
  EXPECT_FLOAT_EQ(t.GetHeightAtPoint(0, 0), 0.0f);
  g_scene.Stop();
  EXPECT_FALSE(t.started);
  EXPECT_TRUE(t.tiles.Empty());
  EXPECT_FALSE(t.blocks.Empty());  // loaded blocks stay until the next load
  EXPECT_EQ(g_scene.textBoxes.lines.size(), 1u);
  EXPECT_TRUE(g_scene.shadow.enabled);
  g_scene.Release();  // at exit the blocks go as well
  EXPECT_TRUE(t.blocks.Empty());
  // Text boxes and shadows survive both Stop and Release, so the test resets them itself, leaving
  // g_scene as later tests expect.
  g_scene.textBoxes.Clear();
  g_scene.shadow.enabled = false;
}

TEST_F(SceneDriven, ReleaseAtShutdownStopsTheSceneAndMayRepeat) {
  Start("[OnStart]\nwait(100)\n");
  g_scene.Update();
  g_scene.border.min.x = 5;
  g_scene.Release();
  // Release may be called twice; the second call finds nothing left to stop.
  g_scene.Release();
  EXPECT_FALSE(g_scene.task.enabled);
  EXPECT_TRUE(g_scene.task.threads.empty());
  EXPECT_FALSE(g_scene.sky.objectSet);
  EXPECT_EQ(g_scene.border.min.x, 5.0f);  // the border is no per-scene content
  // The border survives Release, so it is reset by hand.
  g_scene.border = SceneBorder{};
}

TEST_F(SceneDriven, ConstructionDefaults) {
  // The selection list has room reserved for at least 1024 formations from construction onward.
  EXPECT_GE(g_scene.selectedFormations.capacity(), 1024u);
  EXPECT_EQ(g_scene.sky.scale, 1.0f);
  EXPECT_FALSE(g_scene.sky.enabled);
  EXPECT_FALSE(g_scene.shadow.enabled);
}

TEST_F(SceneDriven, OneFunctionBindsWhatSubsystemsDoNotOwn) {
  // BindSubsystems points each subsystem's bound pointers at members of g_frame and g_scene.
  // UnbindSubsystems sets them back to null, so no subsystem keeps pointers into the globals
  // afterwards.
  BindSubsystems(g_frame, g_scene);
  EXPECT_EQ(world::Bound().border, &g_scene.border);
  EXPECT_EQ(world::Bound().player, &g_frame.player);
  EXPECT_EQ(render::Bound().camera, &g_scene.camera);
  EXPECT_EQ(render::Bound().fog, &g_scene.fog);
  EXPECT_EQ(terrain::Bound().terrain, &g_scene.terrain);
  EXPECT_EQ(scenefx::Bound().textBox, &g_scene.textBoxes);
  EXPECT_EQ(scenefx::Bound().shadow, &g_scene.shadow);
  UnbindSubsystems();
  EXPECT_EQ(terrain::Bound().terrain, nullptr);
  EXPECT_EQ(world::Bound().border, nullptr);
  EXPECT_EQ(render::Bound().camera, nullptr);
}

}  // namespace
