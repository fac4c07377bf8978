// Formations and units as scripts drive them: creation, IDs and handles, the step order,
// events and their arguments, damage and destruction.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "script/compiler.h"
#include "script/expr/variables.h"
#include "script/task.h"
#include "support/alloc_count.h"
#include "units/world_fixture.h"
#include "world/emit_commands.h"
#include "world/formation.h"
#include "world/id_handle.h"

namespace {

using units_test::RunLines;
using units_test::Slot;
using V = std::vector<std::string>;

class Units : public units_test::World {};

float Result(int i) { return expr::results[i]; }
// Reads a result's raw bits as an integer: IDs and handles are stored as floats that carry the
// integer's bit pattern, so comparing them with integer IDs goes through this.
std::int32_t ResultBits(int i) { return std::bit_cast<std::int32_t>(expr::results[i]); }

TEST_F(Units, SecondFormationThirdSlotIsUnit514AndItsHandleFindsItAgain) {
  UnitType("Fighter", 100, "");
  FormationType("Wing", {{}, {}, {}});
  ASSERT_NE(Create("a", "Wing", 1), nullptr);
  Formation* b = Create("b", "Wing", 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->id, 2);
  CUnit& u = Start(*b, 2, {});
  // 514 is the ID this test requires for formation ID 2 with the 0-based slot index 2, and the
  // script below must read the same bits from Unit.ID.
  EXPECT_EQ(u.id, 514);
  // volatile keeps the compiler from folding the check away, so the comparison runs under the
  // build's real floating-point mode, where flush-to-zero would turn the subnormal handle into 0.
  volatile float handle = world::IdToHandle(u.id);
  EXPECT_TRUE(handle != 0.0f) << "subnormal numbers are flushed to zero: a build flag breaks ID handles";
  u.MakeCurrent();
  RunLines({"Result0 := Unit.ID"});
  EXPECT_EQ(ResultBits(0), 514);  // the integer's bits, a tiny subnormal number
  // Clearing the current unit means the final check passes only if SelectUnit itself made u
  // current; SelectUnit overwrites Result0 with 1 when it finds the unit, replacing the handle it
  // was given.
  CurrentUnit::Set(nullptr);
  RunLines({"Result1 := 0", "Scene.SelectUnit(Result0)"});
  EXPECT_EQ(Result(0), 1.0f);
  EXPECT_EQ(CurrentUnit::Get(), &u);
}

// A handle taken from Unit.ID goes through a local, a task variable, an engine variable
// bound to a float (as record values are), a call's input, a command argument and an
// event argument, and still finds its unit at each stop.
TEST_F(Units, HandleSurvivesEveryPathANumberTakes) {
  // Static so the address handed to the binding stays valid past this test's body for as long as
  // the registration lasts.
  static float kept = 0;
  expr::RegisterVariable("record.KeptHandle", TVarBinding::Direct("record.KeptHandle", &kept));
  // Scene.CommandUnit(h,h) below passes the handle as the command's first argument, so input0 here
  // is the handle after a command and its event have carried it.
  Script("fighter", {"[OnCommand]", "Scene.SelectUnit(input0)", "ReportMsg(\"event\",Result0)"});
  UnitType("Fighter", 100, "fighter");
  FormationType("Wing", {{}, {}});
  Formation* f = Create("w", "Wing", 1);
  CUnit& target = Start(*f, 1, {});
  target.MakeCurrent();
  TScript script;
  // h is a local, t a task variable and record.KeptHandle the float bound above; each SelectUnit
  // reports its success into Result0, which the ReportMsg after it prints.
  ASSERT_TRUE(script::LoadScriptText(script,
                                     {"#taskvar t", "[OnStart]", "h := Unit.ID", "t := h", "record.KeptHandle := t",
                                      "Scene.SelectUnit(record.KeptHandle)", "ReportMsg(\"variables\",Result0)",
                                      "CallFunction(Check,h)", "Scene.CommandUnit(h,h)", "[Check]",
                                      "Scene.SelectUnit(input0)", "ReportMsg(\"input\",Result0)"},
                                     "h.script"))
      << script.loadError;
  TScriptTask task;
  task.Bind(&script);
  // One tick runs OnStart to its end: CallFunction runs Check inside it, while CommandUnit only
  // queues the unit's OnCommand.
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  // After the local and task-variable copies, the bound float holds exactly the ID's bits.
  EXPECT_EQ(std::bit_cast<std::int32_t>(kept), target.id);
  Step();  // the unit's OnCommand runs
  // The event line comes last because the queued OnCommand runs only in the unit's tick during
  // Step.
  EXPECT_EQ(Links(), (V{"variables,1.000000,", "input,1.000000,", "event,1.000000,"}));
}

TEST_F(Units, CreateFormationPicksTheSideAndHandsOnStartItsExtraArguments) {
  Script("wing", {"[OnStart]", "ReportMsg(\"start\",input0,input1,Formation.ID)"});
  UnitType("Fighter", 100, "");
  FormationType("Wing", {{}}, "wing");
  struct Case {
    const char* side;
    bool side1;
  } cases[] = {{"1", true}, {"2", false}, {"1.5", false}, {"0", false}, {"-1", false}};
  for (const Case& c : cases) {
    // The arguments after the side and six numbers, 7 and "go", become OnStart's input0 and
    // input1.
    RunLines({std::string("Scene.CreateFormation(\"Fleet\",\"wing\",") + c.side + ",0,0,0,0,0,0,7,\"go\")"});
    const FormationList& list = c.side1 ? side1 : side2;
    ASSERT_GT(list.Count(), 0) << c.side;
    // The formation is stored under the lowercased name, so Fleet reads back as fleet.
    EXPECT_EQ(list.At(list.Count() - 1).name, "fleet") << c.side;
    // Result0 receives the new formation's handle, which HandleToId turns back into the ID of the
    // formation just added.
    EXPECT_EQ(world::HandleToId(Result(0)), list.At(list.Count() - 1).id) << c.side;
  }
  EXPECT_EQ(side1.Count(), 1);
  EXPECT_EQ(side2.Count(), 4);
  Step();
  ASSERT_EQ(Links().size(), 5u);
  // The first link comes from the side-1 formation, since side 1 ticks first; its handle prints as
  // 0.000000 because a subnormal float rounds to zero at six decimals.
  EXPECT_EQ(Links()[0], "start,7.000000,go,0.000000,");  // Formation.ID is a handle
}

TEST_F(Units, AMissingFormationTypeIsReportedAndLeavesTheResult) {
  // Presetting Result0 to 42 shows that a failed create writes no result; only the message box
  // reports the failure.
  RunLines({"Result0 := 42", "Scene.CreateFormation(\"x\",\"nowhere\",1,0,0,0,0,0,0)"});
  EXPECT_EQ(Result(0), 42.0f);
  EXPECT_EQ(side1.Count() + side2.Count(), 0);
  ASSERT_EQ(reports.boxes.size(), 1u);
  EXPECT_EQ(reports.boxes[0], "Cant find Formation Data:nowhere--cant create Formation:x");
}

// Each formation ticks before its units, side 1 before side 2, slots in order; the
// formation's OnStart runs at its first tick.
TEST_F(Units, StepOrderAndCurrentObjects) {
  Script("wing", {"[OnStart]", "ReportMsg(\"formation\",Formation.MaxUnitCount)", "Formation.CreateUnit(2,0,0,0,0,0,0,5)",
                  "Formation.CreateUnitSimple()"});
  Script("fighter", {"[OnStart]", "ReportMsg(\"unit\",Unit.IndexInFormation,input0,Formation.MaxUnitCount)"});
  UnitType("Fighter", 100, "fighter");
  FormationType("Wing", {{}, {}, {}}, "wing");
  FormationType("Pair", {{}, {}}, "wing");
  // The side-2 formation is created first, yet the side-1 formation still ticks first.
  Create("second", "Wing", 2);
  Create("first", "Pair", 1);
  Step();
  // Trace: Pair on side 1 reports MaxUnitCount 2, CreateUnit(2,...,5) starts slot 2 with input0 5,
  // and CreateUnitSimple() starts the remaining slot 1. Its units then run OnStart in slot order
  // in the same step, slot 1 with the reset input value. Wing then starts slots 2 and 3 the same
  // way and leaves slot 1 empty. Formation.MaxUnitCount inside a unit reads that unit's formation.
  EXPECT_EQ(Links(), (V{"formation,2.000000,", "unit,1.000000,987654336.000000,2.000000,",
                        "unit,2.000000,5.000000,2.000000,", "formation,3.000000,",
                        "unit,2.000000,5.000000,3.000000,", "unit,3.000000,987654336.000000,3.000000,"}));
}

TEST_F(Units, CommandsOnAnActiveSlotOnlyAndCreateUnitOnAnActiveSlotDoesNothing) {
  Script("fighter", {"[OnStart]", "ReportMsg(\"start\",Unit.IndexInFormation)", "[OnCommand]",
                     "ReportMsg(\"command\",Unit.IndexInFormation,input0,input1)", "[OnMove]",
                     "ReportMsg(\"move\",input0,input1,input2)"});
  UnitType("Fighter", 100, "fighter");
  FormationType("Wing", {{}, {}, {}});
  Formation* f = Create("w", "Wing", 1);
  // The 0-based slots 0 and 2 are the script's slots 1 and 3; the middle slot stays inactive.
  Start(*f, 0, {});
  Start(*f, 2, {});
  f->MakeCurrent();
  // CreateUnit(1) hits an active slot and does nothing. CommandUnit(2) and MoveUnit(2) target the
  // inactive slot and are dropped. CommandAllUnits() with no arguments adds no event, while
  // CommandAllUnits(9) reaches both active units.
  RunLines({"Formation.CreateUnit(1,0,0,0,0,0,0)", "Formation.CommandUnit(2,1)", "Formation.CommandUnit(3,7,\"x\")",
       "Formation.CommandAllUnits()", "Formation.CommandAllUnits(9)", "Formation.MoveUnit(1,4,5,6)",
       "Formation.MoveUnit(2,4,5,6)", "Result0 := Formation.CheckUnitExist(2)", "Result1 := Formation.UnitCount",
       "Result2 := Formation.CheckUnitExist(3)"});
  // These values are read before any queued event runs: slot 2 does not exist, two units are
  // active and slot 3 exists.
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(Result(1), 2.0f);
  EXPECT_EQ(Result(2), 1.0f);
  Step();
  // Each unit handles its queued events in its own tick, in the order they were issued and after
  // its start, before the next slot's unit runs; arguments not given print the reset input value.
  EXPECT_EQ(Links(), (V{"start,1.000000,", "command,1.000000,9.000000,987654336.000000,",
                        "move,4.000000,5.000000,6.000000,", "start,3.000000,", "command,3.000000,7.000000,x,",
                        "command,3.000000,9.000000,987654336.000000,"}));
}

// Armor after one hit of ordinary damage, with and without an OnDestroy handler.
TEST_F(Units, DamageTable) {
  Script("mortal", {"[OnDestroy]", "ReportMsg(\"destroy\")"});
  UnitType("Plain", 100, "");
  UnitType("Mortal", 100, "mortal");
  FormationType("Wing", {{"Plain"}, {"Mortal"}});
  struct Case {
    int slot;
    float before, damage, after;
    bool active, collide;
  } cases[] = {
      {0, 100, 30, 70, true, true},   {0, 70, -50, 100, true, true},  // healing stops at the type's armor
      {0, 100, 100, 0, false, false}, {0, 10, 15, 0, false, false},   // gone at once
      {1, 10, 15, 0, true, false},                                     // OnDestroy decides
  };
  // Each case builds a fresh formation, sets armor directly and hits the unit with DefaultOnHit.
  // Without OnDestroy, armor at or below zero clamps to 0 and the unit goes inactive without
  // collision (10 - 15 gives 0). With OnDestroy the unit stays active for the handler and only
  // stops colliding.
  for (const Case& c : cases) {
    Formation* f = Create("w", "Wing", 1);
    CUnit& u = Start(*f, c.slot, {});
    u.armor = c.before;
    u.MakeCurrent();
    // std::to_string writes the damage as script text such as -50.000000.
    RunLines({"Unit.DefaultOnHit(" + std::to_string(c.damage) + ")"});
    EXPECT_EQ(u.armor, c.after) << c.before << " - " << c.damage;
    EXPECT_EQ(u.active, c.active) << c.before << " - " << c.damage;
    EXPECT_EQ(u.collide, c.collide) << c.before << " - " << c.damage;
    // Clearing side 1 leaves each case with a single formation on the side.
    side1.Clear();
  }
}

TEST_F(Units, AHitRaisesOnHitWithItsArgumentsOrAppliesOrdinaryDamage) {
  Script("listener", {"[OnHit]", "ReportMsg(\"hit\",input0,input1,input2,input3,input4,input5,input6)"});
  UnitType("Listener", 100, "listener");
  UnitType("Plain", 100, "");
  FormationType("Wing", {{"Listener"}, {"Plain"}});
  Formation* f = Create("w", "Wing", 1);
  CUnit& listener = Start(*f, 0, {});
  CUnit& plain = Start(*f, 1, {});
  // fire is damage type 0 with two extra numbers; acid uses type 3 and carries none.
  DamageRecord fire{.type = 0, .damage = 25, .extra = {8, 9}, .extraCount = 2};
  DamageRecord acid{.type = 3, .damage = 25, .extra = {}, .extraCount = 0};
  // The listener's OnHit gets the hit position, the type, the damage and the extra numbers as
  // input0 to input6.
  world::HitUnit(listener, {1, 2, 3}, fire);
  world::HitUnit(plain, {1, 2, 3}, acid);
  EXPECT_EQ(plain.armor, 100.0f);  // other damage types do nothing by default
  // Type 0 is ordinary damage, and it subtracts its 25 from the plain unit's armor.
  world::HitUnit(plain, {1, 2, 3}, fire);
  EXPECT_EQ(plain.armor, 75.0f);
  EXPECT_EQ(listener.armor, 100.0f);  // the handler decides
  Step();
  // Only the listener reports, because the plain unit has no script, and its event appears only
  // once Step runs the listener's tick.
  EXPECT_EQ(Links(), (V{"hit,1.000000,2.000000,3.000000,0.000000,25.000000,8.000000,9.000000,"}));
}

TEST_F(Units, DestroyedUnitLeavesItsSlotForANewStart) {
  // The handler keeps running after Unit.Destroy(), so the after line is still reported.
  Script("fighter", {"[OnStart]", "ReportMsg(\"start\",Unit.ID)", "Unit.Destroy()", "ReportMsg(\"after\",Unit.ID)"});
  UnitType("Fighter", 100, "fighter");
  FormationType("Wing", {{}});
  Formation* f = Create("w", "Wing", 1);
  CUnit& u = Start(*f, 0, {});
  Step();
  EXPECT_FALSE(u.active);
  EXPECT_EQ(Links("after"), (V{"after,0.000000,"}));  // no current unit any more
  f->MakeCurrent();
  // CreateUnitSimple(1) starts script slot 1, the 0-based slot 0 the destroyed unit left, and it
  // reuses the same CUnit object that u refers to.
  RunLines({"Scene.SelectUnit(0)", "Result1 := Unit.IndexInFormation", "Formation.CreateUnitSimple(1)"});
  EXPECT_TRUE(u.active);
  Step();
  // Two start lines result: the first start and the restart run by this Step.
  EXPECT_EQ(Links("start").size(), 2u);
}

TEST_F(Units, SelectUnitOfAnInactiveSlotChangesNothing) {
  UnitType("Fighter", 100, "");
  FormationType("Wing", {{}, {}});
  Formation* f = Create("w", "Wing", 1);
  CUnit& u = Start(*f, 0, {});
  u.MakeCurrent();
  // The first select succeeds, so Result1 keeps its 1.
  RunLines({"Scene.SelectUnit(Unit.ID)", "Result1 := Result0"});
  // With the 0-based index 1, UnitId names the second slot, which was never started.
  const float inactive = world::IdToHandle(world::UnitId(f->id, 1));
  expr::results[2] = inactive;
  RunLines({"Scene.SelectUnit(Result2)"});
  EXPECT_EQ(Result(1), 1.0f);
  // A failed select writes 0 into Result0 and leaves u current.
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(CurrentUnit::Get(), &u);
}

TEST_F(Units, FormationVariablesAndSlotPositions) {
  UnitType("Fighter", 100, "");
  FormationType("Wing", {{"Fighter", 10, 0, 0}, {"Fighter", 0, 0, 20}});
  Formation* f = Create("w", "Wing", 2, {100, 5, 0});
  f->MakeCurrent();
  // CreateUnitSimple(0) starts the last inactive slot. GetUnitPosition(2) writes the formation
  // position plus slot 2's offset into Result0 to Result2: (100,5,0) + (0,0,20) = (100,5,20).
  RunLines({"Formation.CreateUnitSimple(0)", "Formation.GetUnitPosition(2)", "Result3 := Formation.PosX",
       "Result4 := Formation.UnitCount", "Result5 := Formation.MouseSelectable",
       "Formation.AutoDeleteWhenEmpty := 3", "Result6 := Formation.AutoDeleteWhenEmpty"});
  EXPECT_EQ((Vector3{Result(0), Result(1), Result(2)}), (Vector3{100, 5, 20}));
  EXPECT_EQ(Result(3), 100.0f);
  EXPECT_EQ(Result(4), 1.0f);  // the last inactive slot started
  EXPECT_TRUE(f->units[1].active);
  EXPECT_EQ(f->units[1].Position(), (Vector3{100, 5, 20}));
  EXPECT_EQ(Result(5), 1.0f);
  // AutoDeleteWhenEmpty := 3 reads back as 1.
  EXPECT_EQ(Result(6), 1.0f);
  f->units[1].MakeCurrent();
  // GetPositionByFormation writes the same slot position into Result0 to Result2. ArmorRatio is
  // armor over the type's armor, so 25 / 100 = 0.25. Radius is the Radius=5 that the fixture
  // writes into each unit type.
  RunLines({"Unit.GetPositionByFormation()", "Result3 := Unit.ArmorRatio", "Unit.Armor := 25",
       "Result4 := Unit.ArmorRatio", "Result5 := Unit.Radius"});
  EXPECT_EQ((Vector3{Result(0), Result(1), Result(2)}), (Vector3{100, 5, 20}));
  EXPECT_EQ(Result(3), 1.0f);
  EXPECT_EQ(Result(4), 0.25f);
  EXPECT_EQ(Result(5), 5.0f);
}

TEST_F(Units, VariablesReadZeroWithoutCurrentObjects) {
  CurrentUnit::Set(nullptr);
  CurrentFormation::Set(nullptr);
  // With no current unit or formation every read gives 0, so the sum is just the trailing 1; the
  // writes and commands after it must also run without a current object.
  RunLines({"Result0 := Unit.Armor + Unit.ID + Unit.MaxArmor + Formation.ID + Formation.UnitCount + 1",
       "Unit.Armor := 5", "Formation.Destroy()", "Unit.Destroy()", "Formation.CreateUnit(1,0,0,0,0,0,0)"});
  EXPECT_EQ(Result(0), 1.0f);
}

TEST_F(Units, EffectNumbersOutOfTheListsAreReportedOnTheLink) {
  UnitType("Fighter", 100, "");
  FormationType("Wing", {{}});
  Formation* f = Create("w", "Wing", 1);
  Start(*f, 0, {}).MakeCurrent();
  // Out-of-range effect numbers write a link message instead of acting. Anims and stripes report
  // the script's number minus one (2 gives 1, 0 gives -1, stripe 1 gives 0), and sounds report the
  // number as given. A failed CreateStripe returns -1 as integer bits.
  RunLines({"Unit.EmitAnim(2,0,0,0,0,0,0,0)", "Unit.PlaySound(3,1)", "Result0 := Unit.CreateStripe(1,0,0,0,0)",
       "Unit.EmitAnim(0,0,0,0,0,0,0,0)"});
  EXPECT_EQ(Links(), (V{"scrUnit:Cant Create Anim:out of bounds:1", "Cant Play Sound:out of bounds:3",
                        "obj:Cant Create Stripe:out of bounds:0", "scrUnit:Cant Create Anim:out of bounds:-1"}));
  EXPECT_EQ(ResultBits(0), -1);
}

}  // namespace

namespace {

// Once formations, units, scripts and finders exist, a step allocates nothing.
TEST_F(Units, StepAllocatesNothingOnceWarm) {
  // Allocations are counted only with the test allocator; under a sanitizer there is no count, so
  // the test is skipped.
  if (!alloc_count::Counting()) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  Script("fighter", {"[OnStart]", "while(1)", "Position.MoveXYZ(5,0,0,1)", "TF.ScanTarget()", "Unit.Category := 0",
                     "wait(1)", "end"});
  Script("wing", {"[OnStart]", "while(1)", "TF.ScanTarget()", "Result0 := TF.FirstTargetPosX", "wait(1)", "end"});
  UnitType("Fighter", 100, "fighter");
  // Three slots: the first at the default offset and the others at x 10 and 20, with a formation
  // target count of 2.
  FormationType("Wing", {{}, {"Fighter", 10}, {"Fighter", 20}}, "wing", 2);
  for (int side : {1, 2, 1, 2}) {
    Formation* f = Create("w", "Wing", side);
    // Every slot is started directly, so all units exist before counting begins.
    for (int i = 0; i < f->SlotCount(); ++i) f->StartUnitAtSlot(i);
  }
  // Two warm-up steps let OnStart, the first waits and the finders' first scans make their
  // one-time allocations before the count is taken.
  Step();
  Step();
  const long before = alloc_count::Allocations();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(alloc_count::Allocations() - before, 0);
}

}  // namespace

namespace {

// Modes of the effect commands: 1 places the point by the display matrix, 2 turns the
// vector by the rotation, 3 both, anything else neither.
TEST(EmitMode, PointsByDisplayVectorsByRotation) {
  // A quarter turn about Y; the expected values show it maps (0,0,1) to (1,0,0).
  const Matrix rotation = Matrix::RotationY(1.5707964f);
  // The matrices apply left to right: (0,0,1) scales to (0,0,2), turns to (2,0,0) and moves to
  // (12,0,0), the expected point for modes 1 and 3.
  const Matrix display = Matrix::Scaling(2, 2, 2) * rotation * Matrix::Translation(10, 0, 0);
  world::EmitOwner owner;
  owner.display = &display;
  owner.rotation = &rotation;
  struct Case {
    int mode;
    Vector3 p, v;
  } cases[] = {
      {0, {0, 0, 1}, {0, 0, 1}}, {1, {12, 0, 0}, {0, 0, 1}}, {2, {0, 0, 1}, {1, 0, 0}},
      {3, {12, 0, 0}, {1, 0, 0}}, {4, {0, 0, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Vector3 p{0, 0, 1}, v{0, 0, 1};
    // p and v are reset for each case and changed in place; only x and z are compared, since the
    // turn is about Y.
    world::ApplyEmitMode(owner, c.mode, p, &v);
    EXPECT_NEAR(p.x, c.p.x, 1e-5f) << c.mode;
    EXPECT_NEAR(p.z, c.p.z, 1e-5f) << c.mode;
    EXPECT_NEAR(v.x, c.v.x, 1e-5f) << c.mode;
    EXPECT_NEAR(v.z, c.v.z, 1e-5f) << c.mode;
  }
}

}  // namespace
