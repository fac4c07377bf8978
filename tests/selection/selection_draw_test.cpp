// GL read-back of the box's translucent quad at 800 x 600.
#include <gtest/gtest.h>

#include "render/gl_fixture.h"
#include "render/current_renderer.h"
#include "selection/selection_box.h"

namespace {


TEST_F(GlTest, SelectionBoxDrawsOnlyWhileDragging) {
  CurrentRenderer br(device_);
  selection::CSelectionBox box;
  box.SetEnable(true);
  box.ChangeColor(255, 0, 0, 128);
  auto frame = [&] {
    dev().Clear(true, true, true, 0xFF000000, 1, 0);
    br.r.Set2DMode();
    box.Draw();
  };
  frame();
  EXPECT_EQ(Pixel(300, 200), 0xFF000000u);  // idle: nothing
  box.DragStart(300, 200);  // dragged right to left: (100, 50)-(300, 200) virtual
  box.DragMove(100, 50);
  frame();
  const uint32_t inside = Pixel(200, 150);  // (160, 120) virtual
  EXPECT_NEAR(Channel(inside, 16), 128, 2);  // half red over black
  EXPECT_EQ(Channel(inside, 8), 0);
  EXPECT_EQ(Pixel(120, 150), 0xFF000000u);  // left of x = 100 virtual (125 pixels)
  box.DragEnd(100, 50);
  frame();
  EXPECT_EQ(Pixel(200, 150), 0xFF000000u);
}

}  // namespace
