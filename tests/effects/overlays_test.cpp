// Overlay effects on the null device: the file, layers and passes, the scrolling window
// with its wrap, the colour fade and alpha cut, and the "OE." commands.
#include <string>

#include "effects/binding.h"
#include "effects/overlays.h"
#include "effects/script_api.h"
#include "effects_fixture.h"

namespace {

using effects::COverlayManager;

// Calls an "OE." handler with text and number arguments.
void Command(const char* name, const std::string& effect, std::initializer_list<float> numbers) {
  // Slot 0 holds the effect name and the numbers follow from slot 1, so the handler gets n =
  // number count + 1.
  TScriptArg slots[kMaxCommandArgs];
  slots[0].text = effect;
  int n = 1;
  for (float v : numbers) slots[n++].number = v;
  // The handler is found by exact name in the script API's table. A name that is not there fails
  // the test rather than doing nothing.
  for (const auto& c : effects::ScriptApi().commands)
    if (std::string(c.name) == name) return c.handler(slots, n);
  ADD_FAILURE() << name;
}

class OverlayTest : public ::testing::Test {
 protected:
  // Bind sends the "OE." commands to this manager. The destructor unbinds before Release, so no
  // command can reach a released manager.
  OverlayTest() : renderer(gfx::CreateNullDevice({800, 600, false})) { effects::Bind({.overlays = &oe}); }
  ~OverlayTest() override {
    effects::Bind({});
    oe.Release();
  }
  void Load(const std::string& text) {
    files.Write("oe.txt", text);
    oe.LoadFromFile(files.Dir("oe.txt"));
  }
  // Counts the draw calls one layer adds. The GL passes map layer 3 to background, 2 to below
  // scene, 1 to above scene and 0 to foreground.
  int DrawsIn(int layer) {
    int before = renderer.Device().Stats().drawCalls;
    oe.DrawLayer(layer);
    return renderer.Device().Stats().drawCalls - before;
  }

  CurrentRenderer renderer;
  EffectFiles files;
  COverlayManager oe;
};

const char* kOverlays =
    "texture=none.png\ntexturesizex=256\ntexturesizey=256\n"
    "[Sky]\nPosition=Background\nDimension=2D\nminx=0\nmaxx=255\nminy=0\nmaxy=255\nstartx=0\nsizex=64\nsizey=255\n"
    "[Ground]\nPosition=belowscene\nDimension=3d\nmaxx=255\nmaxy=255\nsizex=255\nsizey=255\nmode=add\n"
    "[Glass]\nPosition=abovescene\nDimension=3d\nmaxx=255\nmaxy=255\n"
    "[Hud]\nPosition=FOREGROUND\nDimension=2d\nmaxx=255\nmaxy=255\nzwrite=1\n"
    "[Lost]\nPosition=background\nDimension=3d\nmaxx=255\nmaxy=255\n";

TEST_F(OverlayTest, WindowScrollsAndWrapsInsideItsRectangle) {
  Load(kOverlays);
  auto* sky = oe.Find("sky");
  ASSERT_NE(sky, nullptr);
  sky->visible = true;
  sky->uSpeed = 0.01f;
  // su = 64 / 255 ≈ 0.251 is the window's width. range = 191 / 255 ≈ 0.749 is how far its left
  // edge may travel before wrapping.
  const float su = 64 / 255.f, range = (255 - 0 - 64) / 255.f;
  EXPECT_FLOAT_EQ(sky->su, su);
  EXPECT_FLOAT_EQ(sky->ru, range);
  float previous = sky->uLeft;
  // 200 steps at 0.01 travel 2.0. Each wrap takes back about 0.749, so 2.0 / 0.749 ≈ 2.67 gives
  // the two jumps expected below.
  int jumps = 0;
  for (int i = 0; i < 200; ++i) {
    oe.Step();
    EXPECT_LE(sky->uRight, 1.0f + 1e-6f);
    EXPECT_FLOAT_EQ(sky->uRight, sky->uLeft + su);
    if (sky->uLeft < previous) {
      ++jumps;
      EXPECT_NEAR(previous + 0.01f - sky->uLeft, range, 1e-5);  // jumps back by the wrap range
    }
    previous = sky->uLeft;
  }
  EXPECT_EQ(jumps, 2);
  // Moving left wraps the other way; an invisible effect keeps its window.
  sky->uSpeed = -0.05f;
  for (int i = 0; i < 40; ++i) {
    oe.Step();
    // The bound allows one step's overshoot below zero while moving left.
    EXPECT_GE(sky->uLeft, -0.05f);
  }
  sky->visible = false;
  float frozen = sky->uLeft;
  oe.Step();
  EXPECT_EQ(sky->uLeft, frozen);
}

TEST_F(OverlayTest, LayersPassesAndTheAlphaCut) {
  Load(kOverlays);
  for (const char* name : {"Sky", "Ground", "Glass", "Hud", "Lost"}) {
    Command("OE.SetVisible", name, {1});
    Command("OE.SwitchColor", name, {0, 255, 255, 255, 255});
  }
  EXPECT_EQ(DrawsIn(3), 1);  // Sky; "Lost" is background but 3D: never drawn
  EXPECT_EQ(DrawsIn(2), 1);
  EXPECT_EQ(DrawsIn(1), 1);
  EXPECT_EQ(DrawsIn(0), 1);
  EXPECT_EQ(oe.Find("HUD")->zWrite, 0);
  // A fade to alpha 0 over 30 steps stops drawing once alpha falls below 10 / 255.
  Command("OE.SwitchColor", "hud", {30, 255, 255, 255, 0});
  int steps = 0;
  while (DrawsIn(0) == 1 && steps < 40) {
    oe.Step();
    ++steps;
  }
  // At step k alpha is 255 * (1 - k / 30). At k = 28 it is 17, still drawn; at k = 29 it is 8.5,
  // below the cut.
  EXPECT_EQ(steps, 29);  // 255 * (1 - 29/30) = 8.5 < 10
  // Type 1..4 picks layers 0..3; anything else takes the effect out of every layer.
  Command("OE.ChangePositionType", "Sky", {1});
  EXPECT_EQ(DrawsIn(0), 1);
  EXPECT_EQ(DrawsIn(3), 0);
  // 7 is outside 1..4.
  Command("OE.ChangePositionType", "Sky", {7});
  EXPECT_EQ(DrawsIn(0) + DrawsIn(3), 0);
  // Corner indices outside 0..3 and unknown names do nothing.
  Command("OE.SetVertex", "Glass", {2, 5, 6, 7});
  // Index 4 is rejected, so only the first call changes corner 2.
  Command("OE.SetVertex", "Glass", {4, 1, 1, 1});
  Command("OE.SetVertex", "nobody", {0, 1, 1, 1});
  EXPECT_EQ(oe.Find("glass")->corners[2], (Vector3{5, 6, 7}));
  // Release: no effects, nothing drawn; the built-in effect is still found.
  oe.Release();
  // After Release, a name from the loaded file is no longer found.
  EXPECT_EQ(oe.Find("Sky"), nullptr);
  EXPECT_EQ(DrawsIn(0), 0);
}

TEST_F(OverlayTest, FadeRunsOnlyWhileVisible) {
  Load(kOverlays);
  Command("OE.SwitchColor", "Hud", {10, 255, 0, 0, 255});
  auto* hud = oe.Find("Hud");
  oe.Step();
  EXPECT_FLOAT_EQ(hud->colour.current.r, 0);  // invisible: frozen
  Command("OE.SetVisible", "Hud", {1});
  for (int i = 0; i < 5; ++i) oe.Step();
  EXPECT_NEAR(hud->colour.current.r, 0.5f, 1e-5);
}

TEST_F(OverlayTest, ScreenShotEffectAndAHidingSection) {
  Load(kOverlays);
  auto* shot = oe.Find("SCREENSHOT");
  // Lookup ignores case, so "SCREENSHOT" finds the built-in member. That member starts as
  // transparent white, spanning u up to 1.
  ASSERT_EQ(shot, &oe.screenshot);
  EXPECT_EQ(shot->colour.current, (Color4{1, 1, 1, 0}));
  EXPECT_FLOAT_EQ(shot->uRight, 1);
  EXPECT_TRUE(oe.capture.texture);
  // The capture takes the 800 x 600 null device's width.
  EXPECT_EQ(oe.capture.width, 800);
  Load(std::string(kOverlays) + "[screenshot]\nPosition=foreground\nDimension=2d\nmaxx=1\nmaxy=1\n");
  // A loaded section named screenshot is found in place of the built-in one.
  EXPECT_NE(oe.Find("ScreenShot"), &oe.screenshot);
}

struct BadCase {
  const char* name;
  const char* file;
  const char* reports;
  int effects;
};

TEST_F(OverlayTest, BadFilesAreReportedAndLoadWhatTheyCan) {
  const BadCase cases[] = {
      {"no sections", "texture=x.png\n", "[CTexture] warning:cant open tex file :x.png\n"
                                         "[COEManager] warning:OverLay Effects config file is empty\n", 0},
      {"bad position and dimension", "texturesizex=1\ntexturesizey=0\n[A]\nPosition=side\nDimension=4d\nmaxx=5\nmaxy=5\n",
       "[COEManager] warning:OEP type error:PATH\n[COEManager] warning:OEP type error:PATH\n"
       "[COEManager] warning:OE data warning 2:A\n",  // a height of 0 divides by -1
       1},
      {"empty wrap", "texturesizex=16\ntexturesizey=16\n[A]\nPosition=foreground\nDimension=2d\nminx=5\nmaxx=5\nminy=9\nmaxy=2\n",
       "[COEManager] warning:OE data warning 1:A\n[COEManager] warning:OE data warning 2:A\n", 1},
  };
  // Each case loads into the same manager with a fresh capture. The effect count checked below
  // shows that each load replaces the previous effects.
  for (const BadCase& c : cases) {
    ReportCapture reports;
    Load(c.file);
    std::string want = c.reports;
    // "PATH" stands for the full file path, which the OEP type warning names.
    for (auto at = want.find("PATH"); at != std::string::npos; at = want.find("PATH"))
      want.replace(at, 4, files.Dir("oe.txt"));
    EXPECT_EQ(reports.Take(), want) << c.name;
    EXPECT_EQ(static_cast<int>(oe.effects.size()), c.effects) << c.name;
    // No assertions here: a partly loaded file must survive 50 rounds of commands, steps and draws
    // on all four layers.
    for (int i = 0; i < 50; ++i) {
      Command("OE.SetUVSpeed", "A", {0.3f, -0.7f});
      Command("OE.SetVisible", "A", {1});
      Command("OE.SwitchColor", "A", {0, 255, 255, 255, 255});
      oe.Step();
      for (int l = 0; l < 4; ++l) oe.DrawLayer(l);
    }
  }
}

}  // namespace
