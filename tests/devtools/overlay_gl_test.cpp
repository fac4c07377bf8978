// The overlay drawn on a real GL device and read back: its window over the frame, the
// frame untouched beside it, the device's states as they were, and the hitbox view's
// circles where the camera sees the shapes.
#include <gtest/gtest.h>

#include "devtools/device_states.h"
#include "devtools/hitbox_view.h"
#include "devtools/overlay.h"
#include "platform/gfx/device_base.h"
#include "render/camera.h"
#include "render/gl_fixture.h"

namespace {

constexpr uint32_t kClear = 0xFFFF0000u;  // red: nothing of the overlay is red

class OverlayGl : public GlTest {};

TEST_F(OverlayGl, WindowIsDrawnOverTheFrameAndStatesAreKept) {
  dev().SetRenderTarget({});
  dev().Clear(true, true, true, kClear, 1.0f, 0);
  dev().SetCull(gfx::Cull::CCW);
  dev().SetDepthTest(true);
  dev().SetLighting(true);
  devtools::DevOverlay overlay;
  overlay.SetShown(true);
  overlay.NoteStep(3.0);
  overlay.NoteFrame(5.0, {});
  overlay.Draw(dev());
  overlay.Draw(dev());  // the second frame lays the window out at its size
  // Inside the window (top left, 320 pixels wide): dark panel and light text, no red.
  int changed = 0, bright = 0;
  for (int y = 40; y < 400; y += 4)
    for (int x = 12; x < 320; x += 4) {
      const uint32_t p = Pixel(x, y);
      if (p != kClear) ++changed;
      if (Channel(p, 8) > 150) ++bright;  // green is high only in text and widgets
    }
  EXPECT_GT(changed, 6000);
  EXPECT_GT(bright, 20);
  // Beside it the frame is as it was.
  EXPECT_EQ(Pixel(700, 300), kClear);
  EXPECT_EQ(Pixel(500, 580), kClear);
  // The game's states come back.
  const auto& s = static_cast<gfx::DeviceBase&>(dev()).State();
  EXPECT_EQ(s.cull, gfx::Cull::CCW);
  EXPECT_TRUE(s.depthTest);
  EXPECT_TRUE(s.lighting);
  EXPECT_FALSE(s.scissor.on);
  overlay.Release();
}

TEST_F(OverlayGl, HitboxCirclesAreDrawnWhereTheCameraSeesThem) {
  dev().SetRenderTarget({});
  dev().Clear(true, true, true, 0xFF000000u, 1.0f, 0);
  CCamera camera(800.0f / 600.0f);
  camera.Rebuild();
  const Vector3 centre = camera.lookAt.current;
  std::vector<devtools::Shape> shapes = {{devtools::ShapeKind::Unit1, centre, 20.0f}};
  std::vector<gfx::VertexPC> scratch;
  {
    devtools::KeptStates kept(dev());
    devtools::DrawShapes(dev(), camera, shapes, scratch);
  }
  ASSERT_FALSE(scratch.empty());
  // Some pixel near the circle's rightmost point (virtual 640 x 480 -> 800 x 600) is green.
  const Vector2 edge = camera.MapToScreen(Vector3{centre.x + 20.0f, centre.y, centre.z});
  const int ex = static_cast<int>(edge.x * 800.0f / 640.0f), ey = static_cast<int>(edge.y * 600.0f / 480.0f);
  int green = 0;
  for (int y = ey - 3; y <= ey + 3; ++y)
    for (int x = ex - 3; x <= ex + 3; ++x)
      if (Channel(Pixel(x, y), 8) > 200 && Channel(Pixel(x, y), 16) < 100) ++green;
  EXPECT_GT(green, 0) << "edge at " << ex << "," << ey;
  // Far from the shape nothing is drawn.
  EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
  EXPECT_EQ(Pixel(795, 595), 0xFF000000u);
}

}  // namespace
