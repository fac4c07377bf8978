// Effects drawn by the GL device under the software renderer and read back: sprites in
// 2D and 3D, the blend modes of groups, billboards.
#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/binding.h"
#include "effects/overlays.h"
#include "effects/script_api.h"
#include "effects/stripes.h"
#include "render/frame_passes.h"
#include "effects_fixture.h"
#include "render/camera.h"
#include "render/gl_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Frame 0 (left 32 x 32): red top half, blue bottom half. Frame 1 (right): green.
uint32_t TwoFrames(int x, int y) { return x >= 32 ? kGreen : y < 16 ? kRed : kBlue; }

class EffectsGl : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    renderer = std::make_unique<CurrentRenderer>(device_);
    files.Sheet("a/sheet.png", 64, 32, TwoFrames);
  }
  void TearDown() override { set.Release(); renderer.reset(); }

  void LoadGroup(const std::string& extraKeys, const std::string& section) {
    files.Write("a/g.txt", "sizex=64\nsizey=32\nMaxAnimCount=8\ntexture=sheet.png\n" + extraKeys + section);
    set.LoadFromDir(files.Dir("a"), "*.txt");
    ASSERT_EQ(set.GroupCount(), 1);
  }

  // Clears, then the world pass's states under a camera 100 units before the origin.
  void BeginWorld(uint32_t clear) {
    camera.SetPosition(0, {0, 0, -100}, 0, 0, 0, 0);
    camera.SetLookAt(0, {0, 0, 0}, 0, 0, 0, 0);
    set.camera = &camera;
    dev().Clear(true, true, true, clear, 1, 0);
    renderer->r.Set3DMode(camera);
    dev().SetLighting(false);
    dev().SetCull(gfx::Cull::None);
    renderer->r.ResetWorld();
  }

  std::unique_ptr<CurrentRenderer> renderer;
  EffectFiles files;
  effects::CAnimationSet set;
  CCamera camera{800.0f / 600.0f};
};

const char* kSprite =
    "[S]\npicsizex=32\npicsizey=32\nframecount=2\nFrameCountPerLine=2\nTimePerFrame=0\nRenderSizex=40\nRenderSizey=40\n"
    "[Wall]\npicsizex=32\npicsizey=32\nframecount=1\nFrameCountPerLine=1\nTimePerFrame=0\nRenderSizex=40\nRenderSizey=40\n"
    "direction=z\n";

TEST_F(EffectsGl, ScreenSpriteShowsItsFrameOnTheScaledPixels) {
  LoadGroup("", kSprite);
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  renderer->r.Set2DMode();
  set.Emit(set.Find("S"), {100, 100, 0}, {});
  set.DrawScreen();
  // (80, 80)-(120, 120) of 640 x 480 is (100, 100)-(150, 150) of 800 x 600; texture top
  // on top.
  EXPECT_EQ(Pixel(125, 108), kRed);
  EXPECT_EQ(Pixel(125, 142), kBlue);
  EXPECT_EQ(Pixel(98, 125), 0xFF000000u);
  EXPECT_EQ(Pixel(152, 125), 0xFF000000u);
  set.Step();  // frame 1
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  set.DrawScreen();
  EXPECT_EQ(Pixel(125, 125), kGreen);
}

TEST_F(EffectsGl, WorldSpriteFacingZLandsAroundItsPosition) {
  LoadGroup("", kSprite);
  BeginWorld(0xFF000000);
  set.Emit(set.Find("Wall"), {0, 0, 0}, {});
  set.Draw();
  // Direction "z" puts the frame's top row at the quad's lower edge (y - hh).
  EXPECT_EQ(Pixel(400, 300 + 40), kRed);
  EXPECT_EQ(Pixel(400, 300 - 40), kBlue);
  EXPECT_EQ(Pixel(400, 300 + 200), 0xFF000000u);
}

struct BlendCase {
  const char* mode;
  int r, g, b;  // expected over a (0, 0, 200) background of a (200, 0, 0) sprite with alpha 64
};

TEST_F(EffectsGl, GroupBlendModes) {
  files.Sheet("a/sheet.png", 64, 32, [](int, int) { return 0x40C80000u; });
  const BlendCase cases[] = {
      {"normal", 50, 0, 150},   // src * a + dst * (1 - a)
      {"add", 50, 0, 200},      // src * a + dst
      {"inv", 150, 0, 50},      // src * (1 - a) + dst * a
  };
  for (const BlendCase& c : cases) {
    set.Release();
    LoadGroup(std::string("RenderMode=") + c.mode + "\n", kSprite);
    BeginWorld(0xFF0000C8);
    set.Emit(set.Find("Wall"), {0, 0, 0}, {});
    set.Draw();
    uint32_t p = Pixel(400, 300);
    EXPECT_NEAR(Channel(p, 16), c.r, 2) << c.mode;
    EXPECT_NEAR(Channel(p, 8), c.g, 2) << c.mode;
    EXPECT_NEAR(Channel(p, 0), c.b, 2) << c.mode;
    // The group leaves the normal blend behind it.
    dev().SetTexture(0, {});
  }
}

TEST_F(EffectsGl, StripeBandCoversThePulledPath) {
  files.Write("s/g.txt", "MaxStripeCount=2\nSegmentCount=4\nCPPerSegment=1\nAllowedIdleTime=5\n[Band]\nwidth=10\ndirection=z\n");
  effects::CStripeSet stripes;
  stripes.LoadFromDir(files.Dir("s"), "*.txt");
  BeginWorld(0xFF000000);
  stripes.camera = &camera;
  int h = stripes.Create(stripes.Find("Band"), {-40, 0, 0}, 1);
  for (float x : {-40.f, -20.f, 0.f, 20.f, 40.f}) stripes.Pull(h, {x, 0, 0}, {}, 1);
  stripes.Draw();
  // About 5.9 pixels per world unit at this distance: the band is 59 pixels high and
  // 470 long, untextured white.
  for (int x : {180, 300, 400, 500, 620}) EXPECT_EQ(Pixel(x, 300), 0xFFFFFFFFu) << x;
  EXPECT_EQ(Pixel(400, 280), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(400, 340), 0xFF000000u);
  EXPECT_EQ(Pixel(400, 260), 0xFF000000u);
  EXPECT_EQ(Pixel(120, 300), 0xFF000000u);
  EXPECT_EQ(Pixel(680, 300), 0xFF000000u);
  stripes.Release();
}

constexpr uint32_t kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00, kNavy = 0xFF0000C8;

// Frame 0 (left 32 x 32): red, green / blue, white quadrants. Frame 1 (right): yellow.
uint32_t Quadrants(int x, int y) {
  if (x >= 32) return kYellow;
  return y < 16 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
}

TEST_F(EffectsGl, BillboardsFaceTheCameraOneBatchPerGroup) {
  files.Sheet("b/ships.png", 64, 32, Quadrants);
  const std::string sheet = "texture=ships.png\nsizex=64\nsizey=32\nMaxBBCount=2\n";
  const std::string quad = "picsizex=32\npicsizey=32\nFrameCountPerLine=2\nRenderSizex=20\nRenderSizey=20\ndirection=FullPerp\n";
  files.Write("b/1.txt", sheet + "[Ship]\nframecount=2\nTimePerFrame=1\n" + quad);
  files.Write("b/2.txt", sheet + "RenderMode=add\n[Glow]\nstartx=32\nframecount=1\n" + quad);
  effects::CBillboardSet set;
  set.LoadFromDir(files.Dir("b"), "*.txt");
  ASSERT_EQ(set.GroupCount(), 2);
  BeginWorld(kNavy);
  set.camera = &camera;

  struct Owner {
    PositionRecord record;
    effects::CBillboardInstance bb;
  } owners[4];
  const Vector3 at[4] = {{-20, 0, 0}, {20, 0, 0}, {0, 20, 0}, {0, -20, 0}};
  for (int i = 0; i < 4; ++i) {
    owners[i].record.translation.position = at[i];
    owners[i].record.rotationZ.angle = 1.0f;  // a camera-facing quad ignores the turn
    owners[i].record.RebuildMatrices();
    owners[i].bb.owner = &owners[i].record;
    owners[i].bb.type = set.FindType(i == 3 ? "glow" : "ship");
  }
  owners[1].bb.Step();  // frame 1
  owners[1].bb.colour.Set({1, 0.5f, 1, 1});
  for (Owner& o : owners) o.bb.Submit();  // the third of "Ship" finds the batch full
  const int drawsBefore = dev().Stats().drawCalls;
  set.Draw();
  EXPECT_EQ(dev().Stats().drawCalls - drawsBefore, 2);  // one per group

  auto pixel = [&](const Vector3& p, int dx, int dy) {
    const Vector3 ndc = TransformCoord(p, camera.viewProjection);
    return Pixel(static_cast<int>((ndc.x + 1) * 400) + dx, static_cast<int>((1 - ndc.y) * 300) + dy);
  };
  // The corner right and up on screen (P + A + B) takes the frame's left top texel: the
  // sheet shows mirrored left to right.
  EXPECT_EQ(pixel(at[0], 25, -25), kRed);
  EXPECT_EQ(pixel(at[0], -25, -25), kGreen);
  EXPECT_EQ(pixel(at[0], 25, 25), kBlue);
  EXPECT_EQ(pixel(at[0], -25, 25), kWhite);
  EXPECT_EQ(pixel(at[0], 70, 0), kNavy);  // about 59 pixels half width
  const uint32_t tinted = pixel(at[1], 0, 0);  // yellow times the instance colour
  EXPECT_EQ(Channel(tinted, 16), 255);
  EXPECT_NEAR(Channel(tinted, 8), 128, 2);
  EXPECT_EQ(Channel(tinted, 0), 0);
  EXPECT_EQ(pixel(at[2], 0, 0), kNavy);  // dropped
  EXPECT_EQ(pixel(at[3], 0, 0), kYellow | kNavy);  // yellow added to navy

  // A drawn batch is empty: without a new submit nothing shows in the next frame.
  dev().Clear(true, true, true, kNavy, 1, 0);
  set.Draw();
  EXPECT_EQ(pixel(at[0], 25, -25), kNavy);
  set.Release();
}

// A frame with a background overlay, a red world quad where the objects go and a
// foreground overlay, drawn by the renderer in its order.
struct OverlayPasses final : FramePasses {
  const CCamera* SceneCamera() override { return camera; }
  void Overlays(OverlayLayer layer) override {
    oe->DrawLayer(layer == OverlayLayer::Background ? 3 : layer == OverlayLayer::BelowScene ? 2
                  : layer == OverlayLayer::AboveScene ? 1 : 0);
  }
  void Billboards() override {
    if (!world) return;
    const gfx::VertexPC q[4] = {{-20, -20, 0, kRed}, {-20, 20, 0, kRed}, {20, -20, 0, kRed}, {20, 20, 0, kRed}};
    static const uint16_t idx[6] = {0, 2, 1, 1, 2, 3};
    RenderDevice()->SetTexture(0, {});
    RenderDevice()->DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, q, 4, idx);
  }
  effects::COverlayManager* oe = nullptr;
  CCamera* camera = nullptr;
  bool world = true;
};

void Corners(effects::COverlayEffect& e, float l, float t, float r, float b) {
  e.corners[0] = {l, t, 0};
  e.corners[1] = {r, t, 0};
  e.corners[2] = {r, b, 0};
  e.corners[3] = {l, b, 0};
}

class OverlaysGl : public EffectsGl {
 protected:
  void SetUp() override {
    EffectsGl::SetUp();
    if (IsSkipped()) return;
    files.Write("oe.txt", "texturesizex=2\ntexturesizey=2\n"
                          "[Back]\nPosition=background\nDimension=2d\nmaxx=1\nmaxy=1\nsizex=1\nsizey=1\n"
                          "[Front]\nPosition=foreground\nDimension=2d\nmaxx=1\nmaxy=1\nsizex=1\nsizey=1\n");
    oe.LoadFromFile(files.Dir("oe.txt"));
    camera.SetPosition(0, {0, 0, -100}, 0, 0, 0, 0);
    passes.oe = &oe;
    passes.camera = &camera;
    renderer->r.SetPasses(&passes);
    auto* back = oe.Find("Back");
    Corners(*back, 0, 0, 640, 480);
    back->colour.Set({0, 0, 1, 1});
    back->visible = true;
    auto* front = oe.Find("Front");
    Corners(*front, 300, 220, 340, 260);
    front->colour.Set({0, 1, 0, 1});
    front->visible = true;
  }
  void TearDown() override {
    if (renderer) renderer->r.SetPasses(nullptr);
    oe.Release();
    EffectsGl::TearDown();
  }

  effects::COverlayManager oe;
  OverlayPasses passes;
};

TEST_F(OverlaysGl, BackgroundLayerIsBehindTheWorldAndForegroundInFront) {
  renderer->r.RenderFrame();
  EXPECT_EQ(Pixel(400, 300), kGreen);       // the foreground over the world quad
  EXPECT_EQ(Pixel(400 + 80, 300), kRed);    // the world over the background
  EXPECT_EQ(Pixel(50, 50), kBlue);          // the background alone
}

TEST_F(OverlaysGl, ShootScreenThenShowingScreenShotReproducesThePreviousFrame) {
  renderer->r.RenderFrame();
  const int probes[][2] = {{400, 300}, {480, 300}, {50, 50}, {400, 200}, {799, 599}};
  uint32_t before[5];
  for (int i = 0; i < 5; ++i) before[i] = Pixel(probes[i][0], probes[i][1]);
  effects::Bind({.overlays = &oe});
  for (const auto& c : effects::ScriptApi().commands)
    if (std::string(c.name) == "OE.ShootScreen") c.handler(nullptr, 0);
  effects::Bind({});
  // A different scene, with the shot shown over the whole screen.
  oe.Find("Back")->visible = false;
  oe.Find("Front")->visible = false;
  passes.world = false;
  auto* shot = oe.Find("screenshot");
  Corners(*shot, 0, 0, 640, 480);
  shot->colour.Set({1, 1, 1, 1});
  shot->visible = true;
  renderer->r.RenderFrame();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Pixel(probes[i][0], probes[i][1]), before[i]) << i;
}

}  // namespace
