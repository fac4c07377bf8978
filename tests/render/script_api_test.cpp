// The renderer's handler table, called the way the script runtime calls commands: over
// the command's own slots, which keep earlier values where a call leaves them out.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

#include "render/camera.h"
#include "render/fog.h"
#include "render/renderer.h"
#include "render/script_api.h"
#include "script/api_table.h"
#include "script/expr/variables.h"

namespace {

// Calls the renderer's script handlers the way the runtime does. Find takes a handler from
// render::ScriptApi by exact name and returns nullptr when it is absent. Slots stands for a
// command's argument array: Fill overwrites only the leading slots and returns how many it wrote,
// so later slots keep the values of earlier calls. Camera and fog commands need a scene given
// through render::Bind, and they return results in expr::results. The background command reaches
// the renderer through g_pD3DRenderer.
CommandHandler Find(const char* name) {
  for (const auto& e : render::ScriptApi().commands)
    if (std::strcmp(e.name, name) == 0) return e.handler;
  return nullptr;
}

struct Slots {
  std::array<TScriptArg, kMaxCommandArgs> s;
  int Fill(std::initializer_list<float> v) {
    int i = 0;
    for (float x : v) s[i++].number = x;
    return i;
  }
};

// Every handler must also appear in script_api::Commands, owned by Render.
TEST(RenderScriptApi, EveryHandlerIsAnEntryOfTheRenderer) {
  for (const auto& e : render::ScriptApi().commands) {
    bool found = false;
    for (const auto& c : script_api::Commands())
      if (std::strcmp(c.name, e.name) == 0) {
        found = true;
        EXPECT_EQ(c.owner, script_api::Owner::Render) << e.name;
      }
    EXPECT_TRUE(found) << e.name;
  }
}

TEST(RenderScriptApi, CameraAndFogCommandsThroughSlots) {
  CCamera camera;
  CFog fog;
  // Bind hands the handlers this camera and fog. The Bind({}) call below clears them again.
  render::Bind({&camera, &fog});
  Slots sl;
  int n = sl.Fill({0, 0, 50, -100});  // mode 0 at (0, 50, -100)
  Find("Camera.ChangePosition")(sl.s.data(), n);
  EXPECT_EQ(camera.eye.current, (Vector3{0, 50, -100}));
  n = sl.Fill({0, 0, 0});
  Find("Camera.Map3DPositionToScreen")(sl.s.data(), n);
  // Projected screen x and y come back in results[0] and results[1].
  EXPECT_NEAR(expr::results[0], 320, 1e-3);
  EXPECT_NEAR(expr::results[1], 240, 1e-3);
  n = sl.Fill({320, 240, 0});
  // Mapping the projected point back onto the y plane returns x and z near 0, which completes the
  // round trip.
  Find("Camera.MapScreenCoordTo3DByYPlane")(sl.s.data(), n);
  EXPECT_NEAR(expr::results[0], 0, 1e-2);
  EXPECT_NEAR(expr::results[2], 0, 1e-2);
  n = sl.Fill({640, 0});
  Find("Fog.ChangeDistanceFar")(sl.s.data(), n);
  EXPECT_EQ(fog.farDistance.value, 640);
  Find("Fog.Enable")(sl.s.data(), 0);
  EXPECT_EQ(fog.enabled, 1);
  render::Bind({});
  Find("Camera.Shake")(sl.s.data(), 2);  // no scene: nothing happens
}

TEST(RenderScriptApi, BackgroundPresetKeepsFramesSlot) {
  Renderer r;
  g_pD3DRenderer = &r;
  Slots sl;
  sl.Fill({0, 0, 0, 0, 10});  // an earlier call left 10 frames in the fifth slot
  sl.s[0].number = -1;
  // Only one argument is passed. Preset -1 gives a white target, and the step count of 10 comes
  // from the fifth slot left over from an earlier call.
  Find("ChangeBackGroundColor")(sl.s.data(), 1);
  EXPECT_EQ(r.background.target, (Color4{1, 1, 1, 1}));
  EXPECT_EQ(r.background.stepCount, 10);
  g_pD3DRenderer = nullptr;
}

}  // namespace
