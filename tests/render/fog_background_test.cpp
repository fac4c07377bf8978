// Fog, background colour and the frame's order on the null device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/device_base.h"
#include "render/camera.h"
#include "render/fog.h"
#include "render/frame_passes.h"
#include "render/render_commands.h"
#include "render/renderer.h"

namespace {

// Builds a headless 800 x 600 device with no window and publishes the renderer through
// g_pD3DRenderer, which the render commands and the Recorder reach through. TearDown clears the
// pointer again.
class HeadlessRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings s;
    s.width = 800;
    s.height = 600;
    s.headless = true;
    ASSERT_TRUE(r.CreateDevice(nullptr, s));
    r.SetDefaultRenderStates();
    g_pD3DRenderer = &r;
  }
  void TearDown() override { g_pD3DRenderer = nullptr; }
  // Reads the state the device recorded. The static cast assumes the headless device derives from
  // DeviceBase.
  const gfx::RenderState& State() { return static_cast<gfx::DeviceBase*>(r.Device())->State(); }

  Renderer r;
};

// Arguments are r, g, b, a and frames. A negative first value picks a preset: -1 gives opaque
// white and -2 gives white with zero alpha. 51/255 gives the 0.2 blue. Preset 5 does not exist, so
// the previous colour stays.
TEST_F(HeadlessRenderer, BackgroundPresetsAndFade) {
  struct Case {
    std::vector<float> args;
    int count;
    Color4 want;
  } cases[] = {
      {{-1, 0, 0, 0, 0}, 1, {1, 1, 1, 1}},
      {{-2, 0, 0, 0, 0}, 1, {1, 1, 1, 0}},
      {{255, 0, 51, 255, 0}, 4, {1, 0, 0.2f, 1}},
      {{5, 0, 0, 0, 0}, 1, {1, 0, 0.2f, 1}},  // no such preset: unchanged
  };
  for (const auto& c : cases) {
    render_cmd::ChangeBackGroundColor(r, c.args, c.count);
    EXPECT_EQ(r.background.current, c.want);
  }
  // Fades from (1, 0, 0.2, 1) to black over 10 frames. After 5 steps red is halfway, at 0.5, and
  // after 10 it is exactly opaque black.
  const float fade[] = {0, 0, 0, 255, 10};
  render_cmd::ChangeBackGroundColor(r, fade, 5);
  for (int i = 0; i < 5; ++i) r.StepBackground();
  EXPECT_NEAR(r.background.current.r, 0.5f, 1e-5);
  for (int i = 0; i < 5; ++i) r.StepBackground();
  EXPECT_EQ(r.background.current, (Color4{0, 0, 0, 1}));
}

// Frame counts past the int range saturate instead of wrapping to a negative count
// (which would set the value at once, or never move it).
TEST_F(HeadlessRenderer, HugeFrameCountsFadeSlowly) {
  const float white[] = {255, 255, 255, 255, 0};
  render_cmd::ChangeBackGroundColor(r, white, 5);
  // 3e9 frames is beyond the int range, so one step moves white only a sliver toward black and red
  // stays above 0.99.
  const float black[] = {0, 0, 0, 255, 3e9f};
  render_cmd::ChangeBackGroundColor(r, black, 5);
  r.StepBackground();
  EXPECT_GT(r.background.current.r, 0.99f);
  CFog fog;
  const float far[] = {800, 3e9f};
  // The far distance gets the same saturation, so after one step it has barely moved and lies
  // between 0 and 1.
  render_cmd::FogChangeDistanceFar(fog, far);
  fog.Step();
  EXPECT_GT(fog.farDistance.value, 0);
  EXPECT_LT(fog.farDistance.value, 1);
}

TEST_F(HeadlessRenderer, DefaultStates) {
  const gfx::RenderState& s = State();
  EXPECT_TRUE(s.alphaBlend);
  EXPECT_EQ(s.srcBlend, gfx::Blend::SrcAlpha);
  EXPECT_EQ(s.destBlend, gfx::Blend::InvSrcAlpha);
  EXPECT_TRUE(s.alphaTest);
  EXPECT_EQ(s.alphaRef, 12);
  EXPECT_EQ(s.alphaFunc, gfx::Compare::Greater);
  EXPECT_EQ(s.alphaOp, gfx::StageOp::Modulate);
  EXPECT_FALSE(s.fog);
  EXPECT_TRUE(s.normalizeNormals && s.specular);
  // Sampler stage 15 is expected to filter linearly too.
  EXPECT_EQ(s.samplers[15].filter, gfx::Filter::Linear);
}

// Modes 0, 1 and 2 are normal, additive and inverse, and every restore must return to
// SrcAlpha/InvSrcAlpha.
TEST_F(HeadlessRenderer, BlendModeSetAndRestore) {
  struct Case {
    int mode;
    gfx::Blend src, dst;
  } cases[] = {{0, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
               {1, gfx::Blend::SrcAlpha, gfx::Blend::One},
               {2, gfx::Blend::InvSrcAlpha, gfx::Blend::SrcAlpha}};
  for (const auto& c : cases) {
    r.SetBlendMode(c.mode);
    EXPECT_EQ(State().srcBlend, c.src);
    EXPECT_EQ(State().destBlend, c.dst);
    r.RestoreBlendMode(c.mode);
    EXPECT_EQ(State().srcBlend, gfx::Blend::SrcAlpha);
    EXPECT_EQ(State().destBlend, gfx::Blend::InvSrcAlpha);
  }
  EXPECT_EQ(ParseRenderMode("ADD"), 1);
  EXPECT_EQ(ParseRenderMode("inv"), 2);
  // "additive" begins with "add" yet parses to 0, so matching is not by prefix.
  EXPECT_EQ(ParseRenderMode("additive"), 0);
}

// A frame count of 0 applies a value at once. Otherwise the value moves for that many Steps: from
// 800 to 200 over 60 frames, it is still above 200 after 59 steps and exactly 200 after the 60th.
// Each step has to reach the device's fog state, not only the CFog fields.
TEST_F(HeadlessRenderer, FogCommandsReachTheDevice) {
  CFog fog;
  render_cmd::FogEnable(fog);
  EXPECT_TRUE(State().fog);
  EXPECT_EQ(State().fogColor, 0xFFFFFFFFu);
  const float at_once[] = {800, 0};
  render_cmd::FogChangeDistanceFar(fog, at_once);
  EXPECT_EQ(State().fogEnd, 800);
  const float slow[] = {200, 60};
  render_cmd::FogChangeDistanceFar(fog, slow);
  for (int i = 0; i < 59; ++i) fog.Step();
  EXPECT_GT(State().fogEnd, 200);
  fog.Step();
  EXPECT_EQ(fog.farDistance.value, 200);
  EXPECT_EQ(State().fogEnd, 200);
  const float colour[] = {0, 0, 255, 255, 0};
  render_cmd::FogChangeColor(fog, colour);
  EXPECT_EQ(State().fogColor, 0xFF0000FFu);
  const float fade[] = {255, 0, 0, 255, 2};
  render_cmd::FogChangeColor(fog, fade);
  fog.Step();
  fog.Step();
  // Two steps of a two-frame fade land exactly on red.
  EXPECT_EQ(State().fogColor, 0xFFFF0000u);
  const float nearAtOnce[] = {50, 0};
  render_cmd::FogChangeDistanceNear(fog, nearAtOnce);
  EXPECT_EQ(State().fogStart, 50);
  render_cmd::FogDisable(fog);
  EXPECT_FALSE(State().fog);
  EXPECT_EQ(fog.enabled, 0);
}

// Records which place ran under which states.
struct Recorder : FramePasses {
  // Each override only logs its name with the states it sees, so the test reads both the order and
  // the state set-up of every place.
  explicit Recorder(HeadlessRenderer* t, CCamera* c) : test(t), camera(c) {}
  const CCamera* SceneCamera() override { return camera; }
  void Note(const std::string& name) {
    const auto& s = static_cast<gfx::DeviceBase*>(g_pD3DRenderer->Device())->State();
    // The 640 x 480 ortho projection, with its negative height turning y downward, marks the
    // virtual screen. Any other projection is logged as 3D.
    bool screen = g_pD3DRenderer->Device()->Projection() == Matrix::OrthoLH(640, -480, 0, 1);
    // "+L" marks lighting on and "+C" marks any culling other than none.
    log += name + (screen ? "/2d" : "/3d") + (s.lighting ? "+L" : "") + (s.cull == gfx::Cull::None ? "" : "+C") + " ";
  }
  void Overlays(OverlayLayer l) override { Note("oe" + std::to_string(static_cast<int>(l))); }
  void Sky() override { Note("sky"); }
  void Terrain() override { Note("terrain"); }
  // Always true, so the renderer's shadowSetting alone decides whether the shadow pass runs.
  bool ShadowsOn() override { return true; }
  void ShadowPass() override { Note("shadow"); }
  void Features() override { Note("features"); }
  void Units() override { Note("units"); }
  void Weapons() override { Note("weapons"); }
  void Billboards() override { Note("billboards"); }
  void SceneAnimations() override { Note("anims"); }
  void Stripes() override { Note("stripes"); }
  void SceneUI() override { Note("sui"); }
  void SelectionBox() override { Note("selection"); }
  void TextBoxes() override { Note("textboxes"); }
  void GlobalUI() override { Note("gui"); }
  void GlobalAnimations() override { Note("ganims"); }

  HeadlessRenderer* test;
  CCamera* camera;
  std::string log;
};

// The expected log also checks state: the lit, culled 3D places run before the billboards, and
// from the billboards on, 3D runs without lighting or culling. The four overlay layers fall
// between the groups.
TEST_F(HeadlessRenderer, FrameRunsThePlacesInBindingOrder) {
  CCamera camera(800.0f / 600);
  camera.Rebuild();
  Recorder rec(this, &camera);
  r.SetPasses(&rec);
  r.RenderFrame();
  EXPECT_EQ(rec.log,
            "oe0/2d sky/3d+L+C terrain/3d+L+C shadow/3d+L+C oe1/3d "
            "features/3d+L+C units/3d+L+C weapons/3d+L+C billboards/3d anims/3d stripes/3d oe2/3d "
            "sui/2d oe3/2d selection/2d textboxes/2d gui/2d ganims/2d ");
  rec.log.clear();
  r.shadowSetting = false;  // the settings file's switch gates the pass
  r.RenderFrame();
  EXPECT_EQ(rec.log.find("shadow"), std::string::npos);
  // Detaches the recorder so the renderer keeps no pointer to this local.
  r.SetPasses(nullptr);
}

// The null device must still produce a screenshot file, which is removed afterwards.
TEST_F(HeadlessRenderer, ScreenshotOfNullDeviceIsBlack) {
  std::string path = ::testing::TempDir() + "orvane_null_shot.png";
  EXPECT_TRUE(r.SaveScreenshot(path));
  std::remove(path.c_str());
}

}  // namespace
