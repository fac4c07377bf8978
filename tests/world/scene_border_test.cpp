/*
 * Checks SceneBorder, an inclusive axis-aligned box whose default holds every finite position.
 * Also checks the script variables that read, write and test against the border currently bound to
 * the world, and what they do when none is bound.
 */
#include <gtest/gtest.h>

#include <limits>

#include "motion/position_record.h"
#include "world/position_commands.h"
#include "world/binding.h"
#include "world/scene_border.h"

namespace pos = world::position;

namespace {

struct BorderCase {
  Vector3 p;
  bool inside;
};

TEST(SceneBorder, DefaultHoldsEveryFinitePosition) {
  SceneBorder box;
  const float big = std::numeric_limits<float>::max();
  const BorderCase cases[] = {
      {{0, 0, 0}, true}, {{big, -big, big}, true}, {{-big, big, -big}, true},
      {{std::numeric_limits<float>::infinity(), 0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x;
}

TEST(SceneBorder, BoundsIncluded) {
  SceneBorder box;
  // Only the changed sides narrow the box. The others keep their default extent, so x = -100 still
  // passes.
  box.max.x = 0;
  box.min.y = -1;
  box.max.z = 5;
  const BorderCase cases[] = {
      {{0, 0, 0}, true},     {{0.001f, 0, 0}, false}, {{-100, -1, 5}, true},
      {{0, -1.001f, 0}, false}, {{0, 0, 5.001f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(SceneBorder, VariablesDriveTheCheck) {
  PositionRecord p;
  CurrentPosition::Set(&p);
  // The current binding is saved here and restored at the end, so tests that run later see it
  // unchanged.
  const world::Binding saved = world::Bound();
  SceneBorder border;
  // Binds only a border. The second member, the player in the script tests, stays null.
  world::Bind({&border, nullptr});
  pos::SetBoarderMaxX(0);
  EXPECT_EQ(pos::GetBoarderMaxX(), 0.0f);
  EXPECT_EQ(pos::CheckInSceneBoarder(), 1.0f);
  // x = 0.001 is just past max.x = 0, so the check fails while the border itself stays as set.
  pos::SetX(0.001f);
  EXPECT_EQ(pos::CheckInSceneBoarder(), 0.0f);
  EXPECT_EQ(border.max.x, 0.0f);
  world::Bind({});
  // Unbound: nothing narrows the world, the variables read 0 and writes go nowhere.
  EXPECT_EQ(pos::CheckInSceneBoarder(), 1.0f);
  pos::SetBoarderMaxX(-5);
  EXPECT_EQ(pos::GetBoarderMaxX(), 0.0f);
  world::Bind(saved);
  CurrentPosition::Set(nullptr);
}

}  // namespace
