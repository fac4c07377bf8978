/*
 * Drives CSelectionBox through drag start, move and end, the per-frame Update and Step, and colour
 * changes, then checks the corners it records and whether releasing selects. Each test builds a
 * Box that binds a selection list holding 7 and 8 and then enables the box. A drag that selects is
 * expected to empty that list, and a click is expected to leave it alone. The destructor binds an
 * empty Binding, so no later test sees a list that has already been destroyed.
 */
#include <gtest/gtest.h>

#include <array>

#include "selection/selection_box.h"

namespace {

struct Box {
  Box() {
    selection::Bind({.selected = &selected});
    box.SetEnable(true);
  }
  ~Box() { selection::Bind({}); }
  selection::CSelectionBox box;
  std::vector<std::int32_t> selected{7, 8};  // a selection made earlier
};

TEST(SelectionBox, ShortDragsAreClicksAndKeepTheSelection) {
  // The cases sit around a squared release distance of 225 from the start point. (10,9) gives 100
  // + 81 = 181 and (0,14) gives 196, and both stay clicks. (15,0) gives 225 exactly, the same as
  // (9,12), so it selects.
  struct Case { int x0, y0, x1, y1; bool selects; } cases[] = {
      {100, 100, 110, 109, false},  // about 13.5 pixels
      {100, 100, 109, 112, true},   // exactly 15: 81 + 144 = 225
      {100, 100, 100, 114, false},
      {100, 100, 115, 100, true},
  };
  for (const Case& c : cases) {
    Box b;
    b.box.DragStart(c.x0, c.y0);
    b.box.DragMove(c.x1 + 50, c.y1 + 50);  // where it ends counts, not where it went
    EXPECT_EQ(b.box.DragEnd(c.x1, c.y1), c.selects) << c.x1 << "," << c.y1;
    EXPECT_FALSE(b.box.dragging);
    // A selecting drag is expected to clear the earlier selection, while a click must leave both 7
    // and 8 in place.
    EXPECT_EQ(b.selected.empty(), c.selects);
  }
}

TEST(SelectionBox, CornersAreOrderedWhateverTheDragDirection) {
  Box b;
  b.box.DragStart(300, 200);
  b.box.DragEnd(100, 50);
  // The corners are stored as min/max pairs, so the Contains tests below can rely on x0 <= x1 and
  // y0 <= y1.
  EXPECT_EQ((std::array{b.box.x0, b.box.y0, b.box.x1, b.box.y1}), (std::array{100, 50, 300, 200}));
}

TEST(SelectionBox, LeftAndTopEdgesInsideRightAndBottomOutside) {
  const selection::ScreenBox box{100, 50, 300, 200};
  struct Case { float x, y; bool in; } cases[] = {
      {100, 50, true}, {299.9f, 199.9f, true}, {300, 100, false}, {150, 200, false},
      {99.9f, 100, false}, {150, 49.9f, false},
  };
  // The box is half open: x runs over [x0, x1) and y over [y0, y1), so 299.9 is inside but 300 and
  // 200 are not.
  for (const Case& c : cases) EXPECT_EQ(box.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(SelectionBox, DisabledOrIdleBoxesIgnoreTheMouse) {
  Box b;
  b.box.SetEnable(false);
  b.box.DragStart(10, 10);
  EXPECT_FALSE(b.box.dragging);
  EXPECT_FALSE(b.box.DragEnd(200, 200));
  b.box.SetEnable(true);
  b.box.DragMove(5, 5);
  // DragMove on an idle box must not touch the corners, so x1 keeps its initial 0.
  EXPECT_EQ(b.box.x1, 0);
  // Disabling during a drag ends it without selecting.
  b.box.DragStart(10, 10);
  b.box.SetEnable(false);
  EXPECT_FALSE(b.box.dragging);
  // The selection still holds 7 and 8 because ending a drag by disabling the box is not a release.
  EXPECT_EQ(b.selected.size(), 2u);
}

TEST(SelectionBox, ReleaseOutsideTheWindowEndsOnTheNextStep) {
  Box b;
  b.box.DragStart(100, 100);
  b.box.Update(-200, 900, true, 800, 600);  // still held: nothing
  EXPECT_TRUE(b.box.dragging);
  b.box.Update(-200, 900, false, 800, 600);
  EXPECT_FALSE(b.box.dragging);
  // The window point is scaled by 640/800 and 480/600: -200 becomes -160 and 900 becomes 720. It
  // is not clamped to the screen, and it is ordered against the (100, 100) start.
  EXPECT_EQ((std::array{b.box.x0, b.box.y0, b.box.x1, b.box.y1}), (std::array{-160, 100, 100, 720}));
  EXPECT_TRUE(b.selected.empty());
}

// A bound cursor function (input replays) answers in place of the window.
TEST(SelectionBox, StepReadsTheBoundCursor) {
  Box b;
  int calls = 0;
  bool held = true;
  selection::Binding bound = selection::Bound();
  bound.screenWidth = 800;
  bound.screenHeight = 600;
  bound.cursor = [&](int& x, int& y, bool& down) {
    ++calls;
    x = -200;
    y = 900;
    down = held;
    return true;
  };
  selection::Bind(bound);
  b.box.Step();  // not dragging: not asked
  EXPECT_EQ(calls, 0);
  b.box.DragStart(100, 100);
  b.box.Step();
  EXPECT_TRUE(b.box.dragging);
  held = false;
  b.box.Step();
  // Both calls came after DragStart. The first saw down=true and kept the drag going. The second
  // saw the release and ended it at the same scaled point as Update did above.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(b.box.dragging);
  EXPECT_EQ((std::array{b.box.x0, b.box.y0, b.box.x1, b.box.y1}), (std::array{-160, 100, 100, 720}));
}

TEST(SelectionBox, ColourFromScriptChannels) {
  Box b;
  // This is the colour before any ChangeColor call.
  EXPECT_EQ(b.box.color, (Color4{1.0f, 1.0f, 0.5f, 0.3f}));
  b.box.ChangeColor(255, 0, 51, 102);
  // Each 0..255 channel is divided by 255: 51 becomes 0.2 and 102 becomes 0.4.
  EXPECT_EQ(b.box.color, (Color4{1, 0, 0.2f, 0.4f}));
}

}  // namespace
