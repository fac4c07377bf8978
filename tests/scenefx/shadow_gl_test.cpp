// The shadow pass under the GL device: two overlapping shadows darken their overlap
// once, and shadows fall onto the ground height under the object.
#include <gtest/gtest.h>

#include "math/plane.h"
#include "render/camera.h"
#include "render/gl_fixture.h"
#include "scenefx/shadow.h"
#include "scenefx/shadow_pass.h"
#include "terrain/height_terrain.h"

namespace {

// A horizontal quad from (x0, z0) to (x1, z1) at height y, as one part.
class Slab final : public ShadowCaster {
 public:
  Slab(float x0, float x1, float z0, float z1, float y) {
    world_ = Matrix::Translation(0, y, 0);
    const float n[3] = {0, 1, 0};
    auto v = [&](float x, float z) { return gfx::VertexPNT{x, 0, z, n[0], n[1], n[2], 0, 0}; };
    vertices_[0] = v(x0, z0), vertices_[1] = v(x0, z1), vertices_[2] = v(x1, z0), vertices_[3] = v(x1, z1);
  }
  int PartCount() const override { return 2; }
  const Matrix& PartWorld(int) const override { return world_; }
  bool PartVisible(int part) const override { return part == 0; }  // the second part is hidden
  void DrawPartMesh(gfx::Device& device, int) const override {
    static const uint16_t indices[] = {0, 1, 2, 2, 1, 3};  // clockwise seen from above
    device.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PNT, vertices_, 4, indices);
    ++draws;
  }
  mutable int draws = 0;

 private:
  Matrix world_;
  gfx::VertexPNT vertices_[4];
};

class ShadowGl : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    terrain.blocks.params = {1000, 0, 1000, 1, 1};
    terrain.blocks.Add("Flat").grid = {2, 2, {0, 0, 0, 0}};
    ASSERT_EQ(terrain.order.Parse({"Flat"}, terrain.blocks).stop, TerrainOrder::Stop::None);
    terrain.tiles.PushBack({0, 0.0f});
    camera.SetPosition(0, {0, 100, -1}, 0, 0, 0, 0);
    camera.SetLookAt(0, {0, 0, 0}, 0, 0, 0, 0);
    shadow.enabled = true;
    shadow.light = {0, -1, 0, 0};  // straight down
  }
  void DrawShadows(std::initializer_list<const Slab*> slabs) {
    dev().Clear(true, true, true, 0xFFFFFFFF, 1.0f, 0);
    dev().BeginScene();
    dev().SetView(camera.view);
    dev().SetProjection(camera.projection);
    dev().SetLighting(true);
    dev().SetCull(gfx::Cull::CCW);
    dev().SetAlphaBlend(true);
    dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
    dev().SetTexture(0, {});
    dev().SetColorOp(gfx::StageOp::Modulate);  // as the renderer's defaults
    dev().SetAlphaOp(gfx::StageOp::Modulate);
    {
      PlanarShadowPass pass(dev(), camera, terrain, shadow);
      for (const Slab* s : slabs) pass.Draw(*s);
    }
    dev().EndScene();
  }
  uint32_t GroundPixel(float x, float z) {
    const Vector2 s = camera.MapToScreen({x, 0, z});
    return Pixel(int(s.x * 800 / 640), int(s.y * 600 / 480));
  }

  CHeightTerrain terrain;
  CCamera camera{800.0f / 600.0f};
  CShadowState shadow;
};

TEST_F(ShadowGl, OverlappingShadowsDarkenTheOverlapOnce) {
  const Slab left(-20, 5, -10, 10, 10), right(-5, 20, -10, 10, 30);
  DrawShadows({&left, &right});
  EXPECT_EQ(left.draws, 1);  // the hidden part is not drawn
  const uint32_t once = GroundPixel(-12, 0);
  EXPECT_NEAR(Channel(once, 16), 128, 3);  // half-transparent black on white
  EXPECT_EQ(GroundPixel(0, 0), once);      // the overlap: the same, not darker
  EXPECT_EQ(GroundPixel(12, 0), once);
  EXPECT_EQ(GroundPixel(40, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(dev().CurrentMaterial() == shadow.material);
}

TEST_F(ShadowGl, ShadowsFallOntoTheGroundUnderTheObject) {
  // Light from the upper left: the shadow of a slab at height 20 shifts 20 to the right.
  shadow.light = {1, -1, 0, 0};
  const Slab slab(-5, 5, -5, 5, 20);
  DrawShadows({&slab});
  EXPECT_EQ(GroundPixel(0, 0), 0xFFFFFFFFu);
  EXPECT_NE(GroundPixel(20, 0), 0xFFFFFFFFu);
  // Far below the view (no tile under it) nothing is drawn.
  terrain.tiles.Clear();
  const Slab lost(-5, 5, -5, 5, 20);
  DrawShadows({&lost});
  EXPECT_EQ(lost.draws, 0);
}

TEST(ShadowMatrix, FlattensOntoTheGroundAlongTheLight) {
  struct Case {
    const char* name;
    Vector4 light;
    float ground;
    Vector3 point, shadow;
  };
  const Case cases[] = {
      {"straight down", {0, -1, 0, 0}, 0, {3, 10, 4}, {3, 0, 4}},
      {"down and right", {1, -1, 0, 0}, 2, {0, 10, 0}, {8, 2, 0}},
      {"point light above", {0, 20, 0, 1}, 0, {5, 10, 0}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = TransformCoord(c.point, ShadowOntoGround(c.light, c.ground));
    EXPECT_NEAR(got.x, c.shadow.x, 1e-4) << c.name;
    EXPECT_NEAR(got.y, c.shadow.y, 1e-4) << c.name;
    EXPECT_NEAR(got.z, c.shadow.z, 1e-4) << c.name;
  }
}

}  // namespace
