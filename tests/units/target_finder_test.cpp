// The target finder: its scoring rules, the scan's limits and order, the list commands
// and the removal of units that die, hide or change category.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "script/expr/variables.h"
#include "script/random.h"
#include "units/world_fixture.h"
#include "world/formation.h"
#include "world/id_handle.h"

namespace {

using units_test::RunLines;
using units_test::Slot;

// Reads the script result slot that a "ResultN := ..." line wrote.
float Result(int i) { return expr::results[i]; }

// A side-1 scout at the origin looking along +Z and a side-2 formation "foes" whose
// slots stand where the test puts them.
class Finder : public units_test::World {
 protected:
  // The capacity goes to the scout's type and bounds its finder list. The foes' type gives 50 as
  // the value that FirstTargetMaxArmor returns.
  void Build(const std::vector<Vector3>& foes, int capacity = 3) {
    UnitType("Scout", 100, "", capacity);
    UnitType("Foe", 50, "");
    FormationType("Solo", {{"Scout"}});
    std::vector<Slot> slots;
    for (const Vector3& p : foes) slots.push_back({"Foe", p.x, p.y, p.z});
    FormationType("Foes", slots);
    // The scout is slot 0 of its own side-1 formation, started at the origin. Each foe slot is
    // started where the test placed it.
    scout = &Start(*Create("scout", "Solo", 1), 0, {});
    enemies = Create("foes", "Foes", 2);
    for (int i = 0; i < enemies->SlotCount(); ++i) enemies->StartUnitAtSlot(i);
    // TF script lines act on the finder of the current object, so the scout is made current last.
    scout->MakeCurrent();
  }
  CUnit& Foe(int i) { return enemies->units[i]; }
  // Slot numbers (from 0) of the listed units, in list order.
  std::vector<int> Listed() const {
    std::vector<int> out;
    for (int i = 0; i < scout->finder.Count(); ++i) out.push_back(scout->finder.Entry(i)->unit->slot);
    return out;
  }
  CUnit* scout = nullptr;
  Formation* enemies = nullptr;
};

// Five foes lie along +z. Slot 0 at 50 is farther than slot 1. Slot 2 is untargetable, slot 3 has
// category 1, and slot 4 is destroyed. With capacity 1 only slot 1, 30 away, is listed.
TEST_F(Finder, DefaultsPickTheNearestActiveTargetableCategoryZeroEnemy) {
  Build({{0, 0, 50}, {0, 0, 30}, {0, 0, 10}, {0, 0, 5}, {0, 0, 1}}, 1);
  Foe(2).targetable = false;
  Foe(3).category = 1;
  world::DestroyUnit(Foe(4));
  RunLines({"TF.ScanTarget()"});
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
  RunLines({"Result0 := TF.FirstTargetPosZ", "Result1 := TF.TargetCount", "Result2 := TF.FirstTargetMaxArmor"});
  EXPECT_EQ(Result(0), 30.0f);
  EXPECT_EQ(Result(1), 1.0f);
  EXPECT_EQ(Result(2), 50.0f);
}

// The foe distances are 100, 60, 120, 40 and 40; slots 3 and 4 tie at 40. The list runs nearest
// first. In the tie, slot 3 is visited first but slot 4 ends up ahead of it once more than one
// entry fits.
TEST_F(Finder, DistanceLimitAndEqualDistanceOrder) {
  struct Case {
    const char* setup;
    int capacity;
    std::vector<int> listed;
  } cases[] = {
      {"TF.ChangeTargetType(1,100,0,0,0,0)", 5, {4, 3, 1, 0}},  // 120 away is beyond the limit, 100 is not
      {"TF.ChangeTargetType(1,1000000,0,0,0,0)", 1, {3}},    // capacity 1: the first of two equal ones stays
      {"TF.ChangeTargetType(1,1000000,0,0,0,0)", 3, {4, 3, 1}},  // above 1: the later-visited goes first
      {"TF.MaxTargetCount := 0", 3, {}},
  };
  for (const Case& c : cases) {
    // Build makes new types and formations each time, so the sides and types are emptied at the
    // end of every case.
    Build({{0, 0, 100}, {0, 0, 60}, {0, 0, 120}, {-40, 0, 0}, {40, 0, 0}}, c.capacity);
    RunLines({c.setup, "TF.ScanTarget()"});
    EXPECT_EQ(Listed(), c.listed) << c.setup << " capacity " << c.capacity;
    side1.Clear();
    side2.Clear();
    types.Release();
  }
}

// Type 9 is refused and 1 stays, yet its parameter, flag and reference (1,2,3) are still stored.
TEST_F(Finder, ChangeTargetTypeKeepsAnUnknownTypeButStoresTheRest) {
  Build({{0, 0, 10}});
  RunLines({"TF.ChangeTargetType(9,5,1,1,2,3)"});
  const TargetFinder& t = scout->finder;
  EXPECT_EQ(t.targetType, 1);
  EXPECT_EQ(t.typeParameter, 5.0f);
  EXPECT_TRUE(t.worldReference);
  EXPECT_EQ(t.reference, (Vector3{1, 2, 3}));
  // 7.9 is cut to 7. A zero flag argument leaves worldReference set from the earlier call.
  RunLines({"TF.ChangeTargetType(7.9,6,0,0,0,0)"});
  EXPECT_EQ(t.targetType, 7);
  EXPECT_TRUE(t.worldReference);  // zero leaves the flag
}

TEST_F(Finder, CategoryMask) {
  Build({{0, 0, 10}, {0, 0, 20}});
  Foe(1).category = 35;  // bit 3
  // With category 0 disabled, the first scan finds nothing and CheckTargetCategory(0) gives 0.
  // After EnableTargetCategory(3) the rescan lists only slot 1, whose category 35 is returned by
  // FirstTargetCategory. CheckTargetCategory(67) gives 1.
  RunLines({"TF.DisableTargetCategory(0)", "TF.ScanTarget()", "Result0 := TF.TargetCount",
       "Result1 := TF.CheckTargetCategory(0)", "TF.EnableTargetCategory(3)", "TF.ScanTarget()",
       "Result2 := TF.CheckTargetCategory(67)", "Result3 := TF.FirstTargetCategory"});
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(Result(1), 0.0f);
  EXPECT_EQ(Result(2), 1.0f);
  EXPECT_EQ(Result(3), 35.0f);
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
}

TEST_F(Finder, EntriesReadTheSameByNumberAndByIndex) {
  Build({{0, 0, 30}, {7, 8, 20}});
  // Slot 1 at (7,8,20) is nearer than slot 0 at 30, so it heads the list. GetTargetPosXYZ writes
  // into Result0 to Result2. Both GetTargetPosXYZ(0) and GetTargetPosX(1) return that same entry,
  // while GetTargetIndexByID returns 0 for it. An unknown id gives -1, and an out-of-range
  // GetTargetPosX gives 0.
  RunLines({"TF.ScanTarget()", "TF.GetTargetPosXYZ(0)", "Result3 := TF.GetTargetPosX(1)", "Result4 := TF.GetTargetID(1)",
       "Result5 := TF.GetTargetIndexByID(Result4)", "Result6 := TF.GetTargetIndexByID(0)",
       "Result7 := TF.GetTargetPosX(3)", "Result8 := TF.FirstTargetDirection"});
  EXPECT_EQ((Vector3{Result(0), Result(1), Result(2)}), (Vector3{7, 8, 20}));
  EXPECT_EQ(Result(3), 7.0f);
  EXPECT_EQ(world::HandleToId(Result(4)), Foe(1).id);
  EXPECT_EQ(Result(5), 0.0f);
  EXPECT_EQ(Result(6), -1.0f);
  EXPECT_EQ(Result(7), 0.0f);
  EXPECT_EQ(Result(8), -1.0f);  // the observer stands still
}

// The list commands as a script uses them; the units are the foes' slots 0, 1, 2.
TEST_F(Finder, ListCommands) {
  Build({{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  // Result10 to Result12 hold the handles of foe slots 0 to 2 for the scripts to pass.
  for (int i = 0; i < 3; ++i) expr::results[10 + i] = world::IdToHandle(Foe(i).id);
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> listed;
  } cases[] = {
      {{"TF.AppendTargetByID(Result10)", "TF.AppendTargetByID(Result11)", "TF.AppendTargetByID(Result10)"}, {0, 1}},
      {{"TF.InsertTargetByID(Result12,0)", "TF.InsertTargetByID(Result11,0)", "TF.InsertTargetByID(Result10,5)"}, {1, 2}},
      {{"TF.ScanTarget()", "TF.RemoveTargetByIndex(1)"}, {0, 2}},
      {{"TF.ScanTarget()", "TF.ExchangeTargetList(0,2)", "TF.ExchangeTargetList(0,3)"}, {2, 1, 0}},
      {{"TF.ScanTarget()", "TF.SelectTargetByIndex(2)"}, {2}},
      {{"TF.ScanTarget()", "TF.SelectTargetByIndex(3)"}, {}},
      {{"TF.ScanTarget()", "TF.SelectTargetByID(Result11)"}, {1}},
      {{"TF.ScanTarget()", "TF.RemoveTargetByID(Result10)"}, {1, 2}},
      {{"TF.ScanTarget()", "TF.InsertTargetByID(Result11,0)"}, {0, 1, 2}},  // already listed
      {{"TF.ScanTarget()", "TF.ClearTarget()"}, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty list. A duplicate append or insert is ignored, and so is an
    // insert or exchange past the end. SelectTargetByIndex keeps only the chosen entry, or none
    // when the index is out of range.
    scout->finder.Clear();
    RunLines(c.lines);
    EXPECT_EQ(Listed(), c.listed) << c.lines[0] << " " << c.lines.back();
  }
}

TEST_F(Finder, InsertIntoAFullListPushesTheLastOut) {
  Build({{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}});
  TargetFinder& t = scout->finder;
  t.Append(&Foe(0), 1);
  t.Append(&Foe(1), 2);
  t.Append(&Foe(2), 3);
  // The capacity is 3. Inserting at 1 shifts slots 1 and 2 down, and slot 2 falls off the end.
  t.Insert(1, &Foe(3), 0);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 3, 1}));
  // Position 3 equals the capacity, so the insert is dropped rather than appended.
  t.Insert(3, &Foe(2), 0);  // at the capacity: nothing
  EXPECT_EQ(Listed(), (std::vector<int>{0, 3, 1}));
}

// A unit leaves every list (formations', units') when it dies, stops being targetable
// or is given a category, even its present one.
TEST_F(Finder, RemovalFromEveryList) {
  struct Case {
    const char* what;
    void (*act)(CUnit&);
  } cases[] = {
      {"destroyed", [](CUnit& u) { world::DestroyUnit(u); }},
      {"untargetable", [](CUnit& u) {
         u.MakeCurrent();
         RunLines({"Unit.Targetable := 0"});
       }},
      {"category kept", [](CUnit& u) {
         u.MakeCurrent();
         RunLines({"Unit.Category := Unit.Category"});
       }},
  };
  // Slot 0 is the nearest foe, so it is in the formation's one-entry list and in the scout's
  // two-entry list before the act.
  for (const Case& c : cases) {
    Build({{0, 0, 10}, {0, 0, 20}});
    Formation& own = *scout->formation;
    own.MakeCurrent();
    RunLines({"TF.ScanTarget()"});
    scout->MakeCurrent();
    RunLines({"TF.ScanTarget()"});
    ASSERT_EQ(own.finder.Count(), 1) << c.what;
    ASSERT_EQ(scout->finder.Count(), 2) << c.what;
    // Removal empties the formation's list and leaves the scout's with slot 1 only, even when the
    // category is set to its current value.
    c.act(Foe(0));
    EXPECT_EQ(own.finder.Count(), 0) << c.what;
    EXPECT_EQ(Listed(), (std::vector<int>{1})) << c.what;
    side1.Clear();
    side2.Clear();
    types.Release();
  }
}

TEST_F(Finder, ScoringRules) {
  PositionRecord observer;
  observer.translation.position = {10, 0, 0};
  observer.RebuildMatrices();
  CUnit c;
  c.position.translation.position = {3, 4, 12};
  // d is the target minus the observer. Local references are offset from the observer at (10,0,0),
  // world ones are not. Type 1 is the squared distance to the reference: locally (-7,4,2) gives 49
  // + 16 + 4 = 69, and in world terms (3,4,2) gives 29. Types 2 to 4 take the absolute x, y or z
  // gap: for example, local (1,0,0) gives |3 - 11| = 8. Types 5 and 6 are yaw and pitch gaps, and
  // type 7 is a negated cosine.
  const Vector3 d{-7, 4, 12};
  struct Case {
    int type;
    bool world;
    Vector3 ref;
    float score;
  } cases[] = {
      {1, false, {0, 0, 10}, 69},  {1, true, {0, 0, 10}, 29},
      {2, false, {1, 0, 0}, 8},    {2, true, {1, 0, 0}, 2},
      {3, false, {0, 1, 0}, 3},    {4, true, {0, 0, 2}, 10},
      {5, false, {0, 0, 0}, std::fabs(std::atan2(d.x, d.z))},
      {5, true, {0, 0.5f, 0}, std::fabs(std::atan2(d.x, d.z) - 0.5f)},
      {6, false, {0.1f, 0, 0}, std::fabs(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) - 0.1f)},
      {7, false, {0, 0, 0}, -d.z / Length(d)},
      {7, true, {1, 0, 0}, -d.x / Length(d)},
  };
  TargetFinder t;
  t.Setup(&observer, true, 1, 1);
  // One finder is reused; each case sets only the type, the frame and the reference before
  // scoring.
  for (const Case& k : cases) {
    t.targetType = k.type;
    t.worldReference = k.world;
    t.reference = k.ref;
    EXPECT_NEAR(t.Score(c), k.score, 1e-5f) << "type " << k.type << (k.world ? " world" : " local");
  }
}

// The scan's error and the script's Random draw from the one generator.
TEST_F(Finder, ScanAndRandomShareTheGenerator) {
  Build({{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  script::ResetRand();
  for (int i = 0; i < 3; ++i) script::Rand();
  // The scan of three foes is expected to take exactly three draws, so Random(0,1) gets the
  // fourth, scaled as (draw % 10000) * 0.0001.
  const float expected = static_cast<float>(script::Rand() % 10000) * 0.0001f;
  script::ResetRand();
  RunLines({"TF.ScanTarget()", "Result0 := Random(0,1)"});
  EXPECT_EQ(Result(0), expected);
}

}  // namespace
