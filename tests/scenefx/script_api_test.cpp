// The "Terrain.", "Shadow." and "TextBox." entries as scripts reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenefx/script_api.h"
#include "scenefx/shadow.h"
#include "scenefx/text_box.h"
#include "script/expr/variables.h"
#include "support/script_api_run.h"
#include "terrain/height_terrain.h"
#include "terrain/script_api.h"

namespace {

// Globals shared by every test here; the tests change them in order, so later checks see earlier
// writes.
CHeightTerrain g_terrain;
CTextBox g_textBox;
CShadowState g_shadow;

// Kept only so that registering the terrain and scenefx tables runs at load time.
[[maybe_unused]] auto* const g_env = api_run::RegisterApi({&terrain::ScriptApi(), &scenefx::ScriptApi()});

// Runs during static initialisation, after the three globals above it in this file are built, and
// binds them for every script run.
struct Bind {
  Bind() {
    terrain::Bind({.terrain = &g_terrain});
    scenefx::Bind({.textBox = &g_textBox, .shadow = &g_shadow});
  }
} g_bind;

using api_run::RunScript;

float Result(int i) { return expr::results[i]; }

// Mode 7 of ChangeOffsetX is not acted on, DisableLoop lowercases or matches "Canyon" as "canyon"
// and keeps no empty name, and GetHeightAtPoint returns kNoGround while no tile is loaded.
TEST(SceneLookScriptApi, TerrainValuesMaterialAndLoops) {
  RunScript({"Terrain.ChangeSpeed(0, -2, 0, 0, 0, 0)", "Terrain.ChangeHeight(1, 10, 4, 0, 0, 0)",
             "Terrain.ChangeOffsetX(7, 5, 0, 0, 0, 0)", "Terrain.Offsetx := 3",
             "Terrain.ChangeDiffuseColor(255, 0, 51, 255)", "Terrain.ChangeSpecularPower(8)",
             "Terrain.DisableLoop(\"Canyon\")", "Terrain.DisableLoop(\"\")"});
  EXPECT_EQ(g_terrain.speed.value, -2.0f);
  g_terrain.height.Step();
  EXPECT_FLOAT_EQ(g_terrain.height.value, 2.5f);  // a quarter of the way in 4 steps
  EXPECT_EQ(g_terrain.offsetX.value, 3.0f);       // mode 7 did nothing, the write set it
  EXPECT_EQ(g_terrain.material.diffuse, (Color4{1, 0, 0.2f, 1}));
  EXPECT_EQ(g_terrain.material.power, 8.0f);
  EXPECT_TRUE(g_terrain.disabledLoops.Contains("canyon"));
  EXPECT_FALSE(g_terrain.disabledLoops.Contains(""));
  RunScript({"Result0 := Terrain.Speed", "Result1 := Terrain.Offsetx", "Result2 := Terrain.GetHeightAtPoint(0, 0)"});
  EXPECT_EQ(Result(0), -2.0f);
  EXPECT_EQ(Result(1), 3.0f);
  EXPECT_EQ(Result(2), CHeightTerrain::kNoGround);  // no tiles
}

// The calls run in order on the same g_shadow; a fourth argument of 3 or 1.5 stores 0, and only 1
// stores 1.
TEST(SceneLookScriptApi, ShadowLightVectorAndSwitch) {
  struct Case {
    const char* call;
    Vector4 light;
  };
  const Case cases[] = {
      {"Shadow.SetLightVector(1, -2, 3, 3)", {1, -2, 3, 0}},
      {"Shadow.SetLightVector(1, -2, 3, 1)", {1, -2, 3, 1}},
      {"Shadow.SetLightVector(4, 5, 6)", {4, 5, 6, 0}},  // the fourth slot still holds 1
      {"Shadow.SetLightVector(1, 1, 1, 1.5)", {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    RunScript({c.call});
    EXPECT_EQ(g_shadow.light, c.light) << c.call;
  }
  // Shadow.Enable reads 0 before any write, and any nonzero write such as 5 reads back as 1.
  RunScript({"Shadow.SetProjectionPlane(0, 1, 0, 2)", "Result0 := Shadow.Enable", "Shadow.Enable := 5",
             "Result1 := Shadow.Enable"});
  EXPECT_EQ(g_shadow.plane, (Vector4{0, 1, 0, 2}));
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(Result(1), 1.0f);
  EXPECT_TRUE(g_shadow.enabled);
}

// An unknown font leaves font null; the life of 50.9 is cut to 50; lines are kept newest first;
// "red" gets alpha 128 from the fourth colour argument, while "plain" keeps opaque white.
TEST(SceneLookScriptApi, TextBoxLines) {
  RunScript({"TextBox.Create(\"NoSuchFont\", 0, 0, 320, 240, 7, 50.9)", "TextBox.Add(\"plain\")",
             "TextBox.Add(\"red\", 255, 0, 0, 128)"});
  EXPECT_EQ(g_textBox.font, nullptr);
  EXPECT_EQ(g_textBox.rect.right, 320);  // no renderer: a 640 x 480 back buffer
  EXPECT_EQ(g_textBox.life, 50);
  ASSERT_EQ(g_textBox.lines.size(), 2u);
  EXPECT_EQ(g_textBox.lines[0].text, "red");
  EXPECT_EQ(ToArgb(g_textBox.lines[0].color), 0x80FF0000u);
  EXPECT_EQ(g_textBox.lines[1].color, (Color4{1, 1, 1, 1}));
  RunScript({"TextBox.Clear()"});
  EXPECT_TRUE(g_textBox.lines.empty());
}

}  // namespace
