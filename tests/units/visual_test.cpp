// A unit shown by a billboard keeps working when scripts release and reload the scene's
// billboards under it.
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "render/renderer.h"
#include "units/world_fixture.h"
#include "effects/object_fallback.h"
#include "script/script.h"
#include "world/formation.h"

namespace {

// Adds a null graphics device and makes the fixture's renderer the global one, so billboard
// visuals can be created and drawn without a window.
class Visuals : public units_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    renderer.device = gfx::CreateNullDevice({640, 480, false});
    renderer.textures.device = renderer.device.get();
    g_pD3DRenderer = &renderer;
  }
  // The global pointer is cleared after the world's teardown, which releases the billboards while
  // the renderer is still current.
  void TearDown() override {
    World::TearDown();
    g_pD3DRenderer = nullptr;
  }
  void LoadBillboards() {
    // One set of four 64 by 64 billboards with a two-frame type Blink, which obj3d=blink in the
    // unit file names.
    root.Write("bb/g.txt", "name=ships\nsizex=64\nsizey=64\nMaxBBCount=4\n[Blink]\nframecount=2\nTimePerFrame=1\n");
    billboards.LoadFromDir("$\\bb", "*.txt");
  }
  Renderer renderer;
};

TEST_F(Visuals, ABillboardTypeIsFoundAgainAfterTheSetIsReleasedAndReloaded) {
  LoadBillboards();
  root.Write("data/u.txt", "[Blinker]\narmor=10\nobjscale=1\nobj3d=blink\n");
  types.LoadUnitsFromDir("$\\data", "u.txt");
  FormationType("Wing", {{"Blinker"}});
  Formation* f = Create("w", "Wing", 1);
  CUnit& u = Start(*f, 0, {});
  EXPECT_EQ(u.visual.billboard.instance.type, billboards.FindType("Blink"));
  ASSERT_NE(u.visual.billboard.instance.type, nullptr);
  Step();
  side1.Draw();
  // Release frees the types under a live unit, and the next Step and Draw must drop the unit's
  // type pointer to null.
  billboards.Release();
  Step();
  side1.Draw();
  EXPECT_EQ(u.visual.billboard.instance.type, nullptr);
  LoadBillboards();
  // After the reload, one Step links the unit to the new Blink type.
  Step();
  EXPECT_EQ(u.visual.billboard.instance.type, billboards.FindType("Blink"));
  EXPECT_NE(u.visual.billboard.instance.type, nullptr);
}

TEST_F(Visuals, ReleasingBillboardsDuringATickLeavesNoCurrentInstanceToFallBackOn) {
  LoadBillboards();
  root.Write("data/u.txt", "[Blinker]\narmor=10\nobjscale=1\nobj3d=blink\n");
  types.LoadUnitsFromDir("$\\data", "u.txt");
  FormationType("Wing", {{"Blinker"}});
  CUnit& u = Start(*Create("w", "Wing", 1), 0, {});
  effects::SetCurrentAnimationInstance(&u.visual.billboard.instance);  // as during its tick
  billboards.Release();
  // Release also clears the current animation instance.
  EXPECT_EQ(effects::CurrentAnimationInstance(), nullptr);
  TScriptArg args[11] = {};
  args[0].number = 1;
  effects::EmitAnimFromBillboard(args, 9);  // must not read the freed type
}

}  // namespace
