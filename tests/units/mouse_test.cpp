// Clicks on units and the box selection: the pick radii, the tie rule, the selected
// formation list and the commands the formations hear.
#include <gtest/gtest.h>

#include "selection/selection_box.h"
#include "units/world_fixture.h"
#include "world/formation.h"
#include "world/id_handle.h"
#include "world/mouse.h"

namespace {

using units_test::Slot;

class Mouse : public units_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    Script("wing", {"[OnCommand]", "wait(100)"});
    UnitType("Fighter", 100, "");
    // Slot 0 keeps the default slot values and slot 1 holds a Fighter 30 along x. The wing
    // script's OnCommand waits, so each command leaves a live thread in the formation's task that
    // Heard can read afterwards.
    FormationType("Wing", {{}, {"Fighter", 30, 0, 0}}, "wing");
  }
  // Both slots are started and the task is emptied, so what Heard reports later comes only from
  // the clicks under test.
  Formation& Make(const std::string& name, int side, Vector3 p) {
    Formation& f = *Create(name, "Wing", side, p);
    f.StartUnitAtSlot(0);
    f.StartUnitAtSlot(1);
    f.task.Clear();  // OnStart would not count as a command
    return f;
  }
  // The fixture camera maps a unit standing at the origin to x = 320, which the first test asserts
  // before relying on it.
  Vector2 Screen(const CUnit& u) const { return camera.MapToScreen(u.Position()); }
  // The inputs of every OnCommand the formation heard, in order.
  static std::vector<std::vector<float>> Heard(const Formation& f) {
    std::vector<std::vector<float>> out;
    // Each thread's first stack frame holds the inputs of one OnCommand call; only their numeric
    // part is kept.
    for (const auto& t : f.task.threads) {
      std::vector<float> v;
      for (const TScriptValue& x : t->stack[0].inputs) v.push_back(x.number);
      out.push_back(v);
    }
    return out;
  }
};

using Calls = std::vector<std::vector<float>>;

TEST_F(Mouse, LeftClickPicksWithinTwentyPixels) {
  Formation& a = Make("a", 1, {});
  const Vector2 s = Screen(a.units[0]);
  ASSERT_EQ(s.x, 320.0f);
  selected = {77};
  // 21 pixels to the right is outside the pick radius: the selection keeps its earlier id 77 and
  // no command is sent.
  world::LeftClick(s.x + 21, s.y);
  EXPECT_EQ(selected, (std::vector<std::int32_t>{77}));
  EXPECT_TRUE(Heard(a).empty());
  // Exactly 20 pixels counts as a hit. The selection is replaced by the one formation, which hears
  // 10100 with a second input of 0.
  world::LeftClick(s.x, s.y + 20);
  EXPECT_EQ(selected, (std::vector<std::int32_t>{a.id}));
  EXPECT_EQ(Heard(a), (Calls{{10100, 0}}));
}

TEST_F(Mouse, EqualDistancesKeepTheFirstInListOrderAndUnselectableFormationsAreSkipped) {
  Formation& a = Make("a", 1, {});
  Formation& b = Make("b", 1, {});
  // Both formations stand at the origin, so their distances to the click are equal and a wins
  // because it was created first.
  world::LeftClick(320, 240);
  EXPECT_EQ(Heard(a), (Calls{{10100, 0}}));
  EXPECT_TRUE(Heard(b).empty());
  a.mouseSelectable = false;
  // a's command from the first click is cleared, so the check below sees only the second click.
  a.task.Clear();
  world::LeftClick(320, 240);
  EXPECT_TRUE(Heard(a).empty());
  EXPECT_EQ(Heard(b), (Calls{{10100, 0}}));
  EXPECT_EQ(selected, (std::vector<std::int32_t>{b.id}));
}

TEST_F(Mouse, RightClickWithinFifteenPixelsCommandsEverySelectedFormation) {
  Formation& a = Make("a", 1, {0, 0, 500});
  Formation& b = Make("b", 1, {0, 0, 600});
  Formation& foe = Make("foe", 2, {});
  foe.mouseSelectable = false;  // not consulted for targets
  // Selection order is b then a, plus 999, which belongs to no formation; it is passed over
  // without stopping the other commands.
  selected = {b.id, a.id, 999};
  const Vector2 s = Screen(foe.units[1]);
  world::RightClick(s.x, s.y - 15);
  // The handle is a float, so the target is compared through HandleToId rather than as a raw
  // number.
  const float handle = world::IdToHandle(foe.units[1].id);
  ASSERT_EQ(Heard(b).size(), 1u);
  EXPECT_EQ(Heard(b)[0][0], 10300.0f);
  EXPECT_EQ(world::HandleToId(Heard(b)[0][1]), world::HandleToId(handle));
  EXPECT_EQ(Heard(a).size(), 1u);
  EXPECT_TRUE(Heard(foe).empty());
}

TEST_F(Mouse, RightClickOnTheGroundKeepsTheGroupsShape) {
  camera.SetPosition(0, {0, 200, -200}, 0, 0, 0, 0);
  camera.Rebuild();
  Formation& a = Make("a", 1, {-20, 0, 10});
  Formation& b = Make("b", 1, {40, 0, 30});
  // With an empty selection a ground click sends nothing.
  world::RightClick(100, 100);  // nothing selected: nothing happens
  EXPECT_TRUE(Heard(a).empty());
  selected = {a.id, b.id, 12345};
  world::RightClick(100, 100);
  const Vector3 p = camera.MapScreenToPlaneY(100, 100, 0);
  // c is the mean of the two formations' positions: ((-20 + 40) / 2, (10 + 30) / 2) = (10, 20).
  // Each formation gets 10200 with its own position moved by p - c. For a that is x = -20 + p.x -
  // 10.
  const Vector3 c{10, 0, 20};
  ASSERT_EQ(Heard(a).size(), 1u);
  EXPECT_EQ(Heard(a)[0][0], 10200.0f);
  EXPECT_FLOAT_EQ(Heard(a)[0][1], -20 + p.x - c.x);
  EXPECT_FLOAT_EQ(Heard(a)[0][2], 10 + p.z - c.z);
  EXPECT_FLOAT_EQ(Heard(b)[0][1], 40 + p.x - c.x);
  EXPECT_FLOAT_EQ(Heard(b)[0][2], 30 + p.z - c.z);
}

// The box's left and top edges are inside, its right and bottom edges outside; side 2
// and unselectable formations are never chosen.
TEST_F(Mouse, BoxSelection) {
  Formation& a = Make("a", 1, {});
  Formation& hidden = Make("hidden", 1, {});
  Make("foe", 2, {});
  hidden.mouseSelectable = false;
  const Vector2 s = Screen(a.units[0]);
  // The pixel must be whole, as the assert checks, so that box edges placed at x or y land exactly
  // on the unit.
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
  ASSERT_EQ(static_cast<float>(x), s.x);
  struct Case {
    selection::ScreenBox box;
    bool chosen;
  } cases[] = {
      {{x, y, x + 5, y + 5}, true},   {{x - 5, y - 5, x, y + 5}, false},
      {{x - 5, y - 5, x + 5, y}, false}, {{x - 5, y - 5, x + 1, y + 1}, true},
  };
  for (const Case& c : cases) {
    // Seeding the selection with 5 shows that a box replaces the list, leaving it empty when
    // nothing is chosen.
    selected = {5};
    a.task.Clear();
    selection::SelectFormations(c.box, selected);
    EXPECT_EQ(selected, c.chosen ? std::vector<std::int32_t>{a.id} : std::vector<std::int32_t>{})
        << c.box.x0 << "," << c.box.y0 << " " << c.box.x1 << "," << c.box.y1;
    // A box choice sends 10100 with one input, unlike a click's two.
    EXPECT_EQ(Heard(a), c.chosen ? Calls{{10100}} : Calls{});
  }
  EXPECT_TRUE(Heard(hidden).empty());
}

}  // namespace
