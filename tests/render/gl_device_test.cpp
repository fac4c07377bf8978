/*
 * Drives the shared hidden GL device through the renderer's 2D mode and through direct device
 * calls, then reads pixels back. It checks colour conversion, virtual-screen scaling, culling
 * winding, blend modes with the alpha test, texturing, render targets, stencil, frame statistics,
 * user programs and PNG screenshots. BorrowedRenderer lends the fixture's device to a Renderer so
 * that the engine's default states and Set2DMode apply to it, and it releases the device so the
 * suite alone deletes it. All tests use one device, so the state one test leaves behind reaches
 * the next, and each test sets what it relies on first.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "gl_fixture.h"
#include "platform/image.h"
#include "render/renderer.h"

namespace {

using gfx::VertexPC;
using gfx::VertexPCT;

// The quad's two triangles, 0-1-2 and 1-3-2, over vertices ordered top-left, top-right,
// bottom-left, bottom-right.
const uint16_t kQuad[] = {0, 1, 2, 1, 3, 2};

// A renderer around the shared device, with the engine's default states.
struct BorrowedRenderer {
  Renderer r;
  // Unlike CurrentRenderer, this does not publish itself through g_pD3DRenderer.
  explicit BorrowedRenderer(gfx::Device* d) {
    r.device.reset(d);
    r.SetDefaultRenderStates();
  }
  // Releasing instead of deleting leaves the device with the fixture, which deletes it in
  // TearDownTestSuite.
  ~BorrowedRenderer() { (void)r.device.release(); }
};

// Corners are given left, top, right, bottom, in virtual-screen units once Set2DMode is on, all in
// one ARGB colour at depth 0.
void Quad2D(gfx::Device& d, float l, float t, float r, float b, uint32_t argb) {
  VertexPC v[4] = {{l, t, 0, argb}, {r, t, 0, argb}, {l, b, 0, argb}, {r, b, 0, argb}};
  d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, v, 4, kQuad);
}

// Each channel is scaled to 0..255, rounded by adding 0.5 and clamped. For example, 0.499 * 255 +
// 0.5 = 127.7 gives 0x7F, 2.0 clamps to 0xFF, -1 clamps to 0, and 0.3 * 255 + 0.5 = 77 gives 0x4D.
TEST_F(GlTest, ClearColourConvertsAndRoundsArgb) {
  struct Case {
    Color4 c;
    uint32_t want;
  } cases[] = {
      {{0, 0, 0, 1}, 0xFF000000},
      {{1, 0.5f, 0.25f, 1}, 0xFFFF8040},   // 127.5 + .5 -> 128, 63.75 + .5 -> 64
      {{0.499f, 2.0f, -1.0f, 1}, 0xFF7FFF00},
      {{0.1f, 0.2f, 0.3f, 1}, 0xFF1A334D},  // 26, 51, 77
  };
  for (const auto& c : cases) {
    dev().Clear(true, true, true, ToArgb(c.c), 1, 0);
    EXPECT_EQ(Pixel(400, 300), c.want) << std::hex << ToArgb(c.c);
  }
}

// The scale is 800 / 640 = 1.25 on both axes. The right and bottom edges are exclusive, so x = 249
// and y = 149 are inside while x = 250 and y = 150 are not.
TEST_F(GlTest, VirtualScreenQuadLandsOnScaledPixels) {
  BorrowedRenderer br(device_);
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  br.r.Set2DMode();
  // (100, 60)-(200, 120) of 640 x 480 is (125, 75)-(250, 150) of 800 x 600.
  Quad2D(dev(), 100, 60, 200, 120, 0xFFFF0000);
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {{125, 75, true}, {249, 149, true}, {187, 112, true}, {124, 100, false},
                {250, 100, false}, {200, 74, false}, {200, 150, false}};
  for (const auto& p : probes)
    EXPECT_EQ(Pixel(p.x, p.y), p.inside ? 0xFFFF0000u : 0xFF000000u) << p.x << "," << p.y;
}

TEST_F(GlTest, CullingCounterClockwiseKeepsScreenClockwise) {
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  BorrowedRenderer br(device_);
  br.r.Set2DMode();
  dev().SetCull(gfx::Cull::CCW);
  // Clockwise on screen (y down): kept. Counter-clockwise: culled.
  VertexPC cw[3] = {{0, 0, 0, 0xFF00FF00}, {100, 0, 0, 0xFF00FF00}, {0, 100, 0, 0xFF00FF00}};
  VertexPC ccw[3] = {{300, 0, 0, 0xFF00FF00}, {300, 100, 0, 0xFF00FF00}, {400, 0, 0, 0xFF00FF00}};
  // An empty index list draws the three vertices in the order given.
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, cw, 3, {});
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, ccw, 3, {});
  EXPECT_EQ(Pixel(20, 20), 0xFF00FF00u);
  EXPECT_EQ(Pixel(390, 20), 0xFF000000u);
}

// Each mode's expected value is computed per channel from the source red, the alpha and the
// background. Additive clamps at 1. With the test Greater 12, alpha 13 is drawn, while 12 and 0
// leave the background untouched.
TEST_F(GlTest, BlendModesAndAlphaTest) {
  BorrowedRenderer br(device_);
  Renderer& r = br.r;
  // Background (0.2, 0.4, 0.6); source red with alpha a.
  const float dst[3] = {0.2f, 0.4f, 0.6f};
  struct Case {
    const char* name;
    int mode;
    int alpha;  // 0..255
    bool drawn;
  } cases[] = {
      {"normal", kBlendNormal, 128, true},
      {"additive", kBlendAdd, 128, true},
      {"inverse", kBlendInverse, 64, true},
      {"alpha 13 passes ref 12", kBlendNormal, 13, true},
      {"alpha 12 fails greater", kBlendNormal, 12, false},
      {"alpha 0 fails", kBlendAdd, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dev().Clear(true, true, true, ToArgb({dst[0], dst[1], dst[2], 1}), 1, 0);
    r.Set2DMode();
    r.SetBlendMode(c.mode);
    // The vertex colour carries the case's alpha in its top byte over full red.
    Quad2D(dev(), 0, 0, 640, 480, uint32_t(c.alpha) << 24 | 0xFF0000);
    r.RestoreBlendMode(c.mode);
    float a = c.alpha / 255.0f;
    float src[3] = {1, 0, 0};
    for (int ch = 0; ch < 3; ++ch) {
      float want = dst[ch];
      if (c.drawn) {
        if (c.mode == kBlendNormal) want = src[ch] * a + dst[ch] * (1 - a);
        if (c.mode == kBlendAdd) want = std::min(1.0f, src[ch] * a + dst[ch]);
        if (c.mode == kBlendInverse) want = src[ch] * (1 - a) + dst[ch] * a;
      }
      // A shift of 16 - 8 * ch selects red, green and blue in turn. The tolerance of 1.5 allows
      // for rounding.
      EXPECT_NEAR(Channel(Pixel(400, 300), 16 - 8 * ch), want * 255, 1.5) << "channel " << ch;
    }
  }
  // Restores leave the default blend.
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  // After every restore, half-alpha white over black must blend normally: 255 * 128 / 255 = 128
  // red.
  Quad2D(dev(), 0, 0, 640, 480, 0x80FFFFFF);
  EXPECT_NEAR(Channel(Pixel(10, 10), 16), 128, 1.5);
}

// The orange texel multiplies the white vertex colour and keeps 0xFF8000. With no texture bound,
// the same PCT layout shows just its green vertex colour.
TEST_F(GlTest, MissingTextureDrawsUntexturedAndTextureModulates) {
  BorrowedRenderer br(device_);
  br.r.Set2DMode();
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  const uint8_t texel[4] = {255, 128, 0, 255};  // orange, opaque
  gfx::Texture t = dev().CreateTexture(1, 1, texel);
  ASSERT_TRUE(t);
  VertexPCT v[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {320, 0, 0, 0xFFFFFFFF, 1, 0},
                    {0, 480, 0, 0xFFFFFFFF, 0, 1}, {320, 480, 0, 0xFFFFFFFF, 1, 1}};
  dev().SetTexture(0, t);
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PCT, v, 4, kQuad);
  // Moves the quad to the right half and turns its colour green.
  for (auto& q : v) q.x += 320, q.argb = 0xFF00FF00;
  dev().SetTexture(0, {});
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PCT, v, 4, kQuad);
  EXPECT_EQ(Pixel(100, 300), 0xFFFF8000u);
  EXPECT_EQ(Pixel(700, 300), 0xFF00FF00u);
  dev().DestroyTexture(t);
}

// While the 64 x 64 target is bound, Width reports 64. Set2DMode comes after binding, and the
// half-screen quad fills the target's top rows. Sampling the target at v = 0 must then show that
// top half at the top of the screen.
TEST_F(GlTest, RenderTargetKeepsTopRowFirst) {
  BorrowedRenderer br(device_);
  gfx::Texture rt = dev().CreateRenderTarget(64, 64);
  ASSERT_TRUE(rt);
  dev().SetRenderTarget(rt);
  EXPECT_EQ(dev().Width(), 64);
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  br.r.Set2DMode();
  Quad2D(dev(), 0, 0, 640, 240, 0xFF0000FF);  // top half blue
  EXPECT_EQ(Pixel(10, 5), 0xFF0000FFu);
  EXPECT_EQ(Pixel(10, 60), 0xFF000000u);
  dev().SetRenderTarget({});
  EXPECT_EQ(dev().Width(), 800);
  // Sampling the target shows the top half at v = 0.
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  gfx::VertexPT v[4] = {{0, 0, 0, 0, 0}, {640, 0, 0, 1, 0}, {0, 480, 0, 0, 1}, {640, 480, 0, 1, 1}};
  dev().SetTexture(0, rt);
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PT, v, 4, kQuad);
  dev().SetTexture(0, {});
  EXPECT_EQ(Pixel(400, 100), 0xFF0000FFu);
  EXPECT_EQ(Pixel(400, 500), 0xFF000000u);
  dev().DestroyTexture(rt);
}

// Only fragments that find stencil 0 are drawn, and each raises it to 1. The second quad therefore
// skips x = 200..400, where the first already drew, and the overlap gets one half-black layer: 255
// * (1 - 128/255) = 127, the same as the single layer.
TEST_F(GlTest, StencilCountsOverlapOnce) {
  BorrowedRenderer br(device_);
  br.r.Set2DMode();
  dev().Clear(true, true, true, 0xFFFFFFFF, 1, 0);
  gfx::StencilState s;
  s.enable = true;
  s.func = gfx::Compare::Equal;
  s.ref = 0;
  s.pass = gfx::StencilOp::Incr;
  dev().SetStencil(s);
  Quad2D(dev(), 0, 0, 400, 480, 0x80000000);
  Quad2D(dev(), 200, 0, 640, 480, 0x80000000);
  dev().SetStencil({});
  int single = Channel(Pixel(100, 300), 16), overlap = Channel(Pixel(400, 300), 16);
  EXPECT_NEAR(single, 127, 2);
  EXPECT_EQ(overlap, single);
}

TEST_F(GlTest, StatsCountDrawsAndRealStateChanges) {
  // Present starts a fresh statistics frame.
  dev().Present();
  dev().SetLighting(false);
  dev().SetLighting(false);
  dev().SetLighting(true);
  Quad2D(dev(), 0, 0, 10, 10, 0xFFFFFFFF);
  const gfx::FrameStats& s = dev().Stats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.triangles, 2);
  // The repeated SetLighting(false) must not count as a change, so at most two changes are
  // allowed.
  EXPECT_LE(s.stateChanges, 2);
  // Present moves the counts into LastFrameStats and zeroes the current frame's counts.
  EXPECT_TRUE(dev().Present());
  EXPECT_EQ(dev().LastFrameStats().drawCalls, 1);
  EXPECT_EQ(dev().Stats().drawCalls, 0);
}

// Constants reports each uniform's rows, columns and sampler flag, and the test finds the
// locations by name and shape. Scaling by 0.5 shrinks the full-screen quad to x 200..600 and y
// 150..450. White * tint (1, 0, 1, 2) * 0.5 gives red 0.5, about 128, and green 0. The sampler is
// tied to stage 3, where the texture is bound.
TEST_F(GlTest, UserProgramListsConstantsAndDraws) {
  const char* vs = R"(
layout(location = 0) in vec3 a_pos;
uniform mat4 matWorld;
void main() { gl_Position = orvClip(matWorld * vec4(a_pos, 1.0)); }
)";
  const char* ps = R"(
uniform float fBright;
uniform vec4 vTint;
uniform sampler2D SrcTex;
out vec4 o;
void main() { o = texture(SrcTex, vec2(0.5)) * vTint * fBright; }
)";
  std::string error;
  gfx::Program p = dev().CreateProgram(vs, ps, error);
  ASSERT_TRUE(p) << error;
  int world = -1, bright = -1, tint = -1, sampler = -1;
  for (const auto& c : dev().Constants(p)) {
    if (c.name == "matWorld" && c.rows == 4 && c.cols == 4) world = c.location;
    if (c.name == "fBright" && c.rows == 1 && c.cols == 1) bright = c.location;
    if (c.name == "vTint" && c.rows == 1 && c.cols == 4) tint = c.location;
    if (c.name == "SrcTex" && c.isSampler) sampler = c.location;
  }
  ASSERT_GE(world, 0);
  ASSERT_GE(bright, 0);
  ASSERT_GE(tint, 0);
  ASSERT_GE(sampler, 0);
  const uint8_t white[4] = {255, 255, 255, 255};
  gfx::Texture t = dev().CreateTexture(1, 1, white);
  dev().SetConstantMatrix(p, world, Matrix::Scaling(0.5f, 0.5f, 1));  // the middle of the screen
  dev().SetConstantFloat(p, bright, 0.5f);
  const float tintValue[4] = {1, 0, 1, 2};
  dev().SetConstantVector(p, tint, tintValue);
  dev().SetSamplerStage(p, sampler, 3);
  dev().SetTexture(3, t);
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  dev().SetDepthTest(false);
  dev().SetCull(gfx::Cull::None);
  dev().SetAlphaBlend(false);
  dev().SetProgram(p);
  gfx::VertexPT v[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PT, v, 4, kQuad);
  dev().SetProgram({});
  dev().SetTexture(3, {});
  EXPECT_NEAR(Channel(Pixel(400, 300), 16), 128, 1);
  EXPECT_EQ(Channel(Pixel(400, 300), 8), 0);
  EXPECT_EQ(Pixel(50, 50), 0xFF000000u);  // outside the half-size quad
  dev().DestroyTexture(t);
  dev().DestroyProgram(p);
  // A destroyed program lists no constants.
  EXPECT_TRUE(dev().Constants(p).empty());
  // Source that does not compile fails and fills in the error text.
  EXPECT_FALSE(dev().CreateProgram("void main() { nonsense }", ps, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(GlTest, ScreenshotWritesTheBackBufferAsPng) {
  BorrowedRenderer br(device_);
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  br.r.Set2DMode();
  Quad2D(dev(), 0, 0, 640, 240, 0xFFFF0000);  // top half red
  dev().Present();
  std::string path = ::testing::TempDir() + "orvane_gl_shot.png";
  // Present comes before the save, so the shot holds the presented frame.
  ASSERT_TRUE(br.r.SaveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::Image img;
  ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img));
  ASSERT_EQ(img.width, 800);
  ASSERT_EQ(img.height, 600);
  // Decoded rows run top first, 4 bytes per pixel, so (x, y) starts at (y * 800 + x) * 4. The
  // top-left pixel must be red and the bottom-left one opaque black.
  auto at = [&](int x, int y) { return &img.rgba[(static_cast<size_t>(y) * 800 + x) * 4]; };
  EXPECT_EQ(at(10, 10)[0], 255);
  EXPECT_EQ(at(10, 10)[1], 0);
  EXPECT_EQ(at(10, 590)[0], 0);
  EXPECT_EQ(at(10, 590)[3], 255);
  std::remove(path.c_str());
}

}  // namespace
