// The drawn terrain under the GL device: a tile's surface stands where the ground height
// says, seen edge-on from the front.
#include <string>

#include "render/camera.h"
#include "render/gl_fixture.h"
#include "support/temp_root.h"
#include "terrain/height_terrain.h"
#include "terrain_files.h"

namespace {

class TerrainGl : public GlTest {
 protected:
  // A pixel of the 800 x 600 target at the screen place of p.
  uint32_t PixelAt(const CCamera& camera, const Vector3& p) {
    const Vector2 s = camera.MapToScreen(p);
    return Pixel(int(s.x * 800 / 640), int(s.y * 600 / 480));
  }
};

TEST_F(TerrainGl, TheSurfaceStandsAtTheGroundHeight) {
  TempRoot root;
  root.Write("red.bmp", SolidBmp(4, {255, 0, 0}));

  CHeightTerrain terrain;
  terrain.blocks.params = {10, 10, 10, 1, 2};
  CTerrainTileSetData& block = terrain.blocks.Add("A");
  block.params = terrain.blocks.params;
  block.radius = block.params.BoundingRadius();
  // Flat for the near half of the tile, then rising to Y at its far edge.
  block.grid = {3, 3, {0, 0, 0, 0, 0, 0, 1, 1, 1}};
  block.texture.fileName = root.Path() + "/red.bmp";
  ASSERT_TRUE(block.texture.Load(&dev()));
  block.BuildMesh(&dev());
  ASSERT_TRUE(block.Drawable());
  ASSERT_EQ(terrain.order.Parse({"A"}, terrain.blocks).stop, TerrainOrder::Stop::None);
  terrain.started = true;
  terrain.tiles.PushBack({0, 0.0f});

  CCamera camera(800.0f / 600.0f);
  camera.SetPosition(0, {0, 5, -30}, 0, 0, 0, 0);
  camera.SetLookAt(0, {0, 5, 0}, 0, 0, 0, 0);
  dev().Clear(true, true, true, 0xFF0000FF, 1.0f, 0);
  dev().BeginScene();
  dev().SetView(camera.view);
  dev().SetProjection(camera.projection);
  dev().SetLighting(false);
  dev().SetCull(gfx::Cull::CCW);
  dev().SetDepthTest(true);
  terrain.Draw(dev(), camera);
  dev().EndScene();

  const float top = terrain.GetHeightAtPoint(0, 5);
  ASSERT_FLOAT_EQ(top, 10.0f);
  EXPECT_EQ(PixelAt(camera, {0, top - 1, 5}), 0xFFFF0000u);    // below the edge: the slope
  EXPECT_EQ(PixelAt(camera, {0, top + 1, 5}), 0xFF0000FFu);    // above it: the background
  EXPECT_EQ(PixelAt(camera, {0, -0.1f, -2}), 0xFFFF0000u);     // just under the flat near part
  EXPECT_EQ(PixelAt(camera, {0, -2, -5}), 0xFF0000FFu);        // under the near edge: nothing
  terrain.Stop();
  EXPECT_EQ(terrain.tiles.Size(), 0);
}

}  // namespace
