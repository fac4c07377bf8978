// The collision pass: which pairs hit, in which order, what the weapon does after a hit,
// and damage fields with their side mask and extra values.
#include <gtest/gtest.h>

#include "support/script_api_run.h"
#include "world/battle_fixture.h"
#include "world/unit.h"
#include "world/unit_data.h"

namespace {

using api_run::RunScript;
using Log = std::vector<std::string>;
using V = std::vector<std::string>;

// Runs these tests on the Battle set-up: both sides, the damage field queue and types built in
// code.
class Collisions : public world_test::Battle {};

TEST_F(Collisions, WeaponAgainstAFormationOfThree) {
  struct Case {
    const char* what;
    // The defaults describe the plain case: a non-piercing, non-power-up weapon on side 1 against
    // colliding units on side 2 that take no power-ups.
    bool piercing = false, powerUp = false, unitsTakePowerUps = false, unitCollide = true, weaponCollide = true;
    bool weaponSide1 = true;
    V script = {};
    std::vector<float> armor;  // after one pass
    std::size_t weaponsLeft;   // after the next update
    Log log = {};
  } cases[] = {
      {.what = "no handlers: first unit in slot order only", .armor = {9, 10, 10}, .weaponsLeft = 0},
      {.what = "piercing", .piercing = true, .armor = {9, 9, 9}, .weaponsLeft = 1},
      {.what = "OnCollide", .script = {"[OnCollide]", "ReportMsg(input0)"}, .armor = {9, 9, 9}, .weaponsLeft = 1,
       .log = {"1.000000,", "2.000000,", "3.000000,"}},
      {.what = "OnDestroy keeps it alive until its script ends it",
       .script = {"[OnDestroy]", "ReportMsg(\"destroy\")", "Weapon.Destroy()"}, .armor = {9, 9, 9},
       .weaponsLeft = 0, .log = {"destroy,"}},
      {.what = "power-up passes units that take none", .powerUp = true, .armor = {10, 10, 10}, .weaponsLeft = 1},
      {.what = "power-up taken", .powerUp = true, .unitsTakePowerUps = true, .armor = {9, 10, 10}, .weaponsLeft = 0},
      {.what = "unit collide cleared", .unitCollide = false, .armor = {10, 10, 10}, .weaponsLeft = 1},
      {.what = "weapon collide cleared", .weaponCollide = false, .armor = {10, 10, 10}, .weaponsLeft = 1},
      {.what = "same side", .weaponSide1 = false, .armor = {10, 10, 10}, .weaponsLeft = 1},
  };
  // Each case builds new types and a new formation, then clears the weapons and side 2 so the next
  // case starts empty.
  for (const Case& c : cases) {
    const UnitData& u = types.Unit(1, 10, {}, c.unitsTakePowerUps);
    // Three units of armor 10 and radius 1 stand at x = 1, 2 and 3. The piercing case shows that
    // the radius-4 weapon at the origin reaches all three, and a hit of damage 1 takes armor 10 to
    // 9.
    Formation& f = Deploy(false, types.Formation(u, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    for (CUnit& unit : f.units) unit.collide = c.unitCollide;
    TWeaponData& wt = types.Weapon(4, 1, c.piercing, c.powerUp, c.script);
    weapons.Fire(&wt, {}, {0, 0, 1}, c.weaponSide1, {})->collide = c.weaponCollide;
    // The first Step runs the collision pass, so armor is read before a second Step runs the
    // queued events.
    Step();
    std::vector<float> armor;
    for (const CUnit& unit : f.units) armor.push_back(unit.armor);
    EXPECT_EQ(armor, c.armor) << c.what;
    Step();  // events run, the dead weapon goes
    EXPECT_EQ(weapons.Size(), c.weaponsLeft) << c.what;
    EXPECT_EQ(TakeLog(), c.log) << c.what;
    weapons.Clear();
    side2.Clear();
  }
}

TEST_F(Collisions, PiercingHitsEveryFrameWhileOverlapping) {
  // The unit sits straight ahead at z = 2, and the logged values are 0, the damage type 7 and the
  // damage 3.
  const UnitData& u = types.Unit(1, 10, {"[OnHit]", "ReportMsg(input0, input3, input4)"});
  Formation& f = Deploy(true, types.Formation(u, {{0, 0, 2}}));
  TWeaponData& wt = types.Weapon(1, 3, true);
  wt.damageType = 7;
  // The weapon fires from side 2 at a side-1 unit and, being piercing, stays alive to hit again on
  // each pass.
  weapons.Fire(&wt, {}, {0, 0, 1}, false, {});
  for (int i = 0; i < 4; ++i) Step();
  // Three passes hit before the fourth update ran the first three OnHit threads.
  EXPECT_EQ(TakeLog(), (Log{"0.000000,7.000000,3.000000,", "0.000000,7.000000,3.000000,",
                            "0.000000,7.000000,3.000000,"}));
  EXPECT_EQ(f.units[0].armor, 10);  // damage type 7 and a handler: the script decides
}

TEST_F(Collisions, DeadUnitsStopBeingHitInTheSamePass) {
  // Armor 1: the first weapon destroys slot 0 (no OnDestroy), the second finds slot 1.
  const UnitData& u = types.Unit(1, 1);
  // Two units of armor 1 face three weapons of damage 5, so each of the first two hits destroys a
  // unit and the third weapon survives.
  Formation& f = Deploy(false, types.Formation(u, {{0, 0, 0}, {0, 0, 1}}));
  TWeaponData& wt = types.Weapon(3, 5);
  weapons.Fire(&wt, {}, {0, 0, 1}, true, {});
  weapons.Fire(&wt, {}, {0, 0, 1}, true, {});
  weapons.Fire(&wt, {}, {0, 0, 1}, true, {});
  Step();
  EXPECT_FALSE(f.units[0].active);
  EXPECT_FALSE(f.units[1].active);
  Step();
  EXPECT_EQ(weapons.Size(), 1u);  // the third found nothing left to hit
}

// A side-1 unit stands at x = 3 and a side-2 unit at x = -3, both armor 10. There is one plain
// side-1 weapon and one side-2 weapon with OnHit. Going by the cases, the last Create argument is
// a mask: 1 hits side-1 units, 2 side-1 weapons, 4 side-2 units and 8 side-2 weapons. Mask 5 hits
// both units, taking armor 10 to 8 with damage 2.
TEST_F(Collisions, DamageFieldsBySideMask) {
  struct Case {
    const char* create;
    std::size_t queued;
    float armor1, armor2;
    std::size_t weaponsLeft;
    Log log = {};
  } cases[] = {
      {"DamageField.Create(0, 0, 0, 5, 0, 2, 5)", 1, 8, 8, 2, {}},
      {"DamageField.Create(0, 0, 0, 5, 0, 2, 0)", 0, 10, 10, 2, {}},
      {"DamageField.Create(0, 0, 0, 5, 0, 2, 1)", 1, 8, 10, 2, {}},
      // Side-1 weapon without OnHit dies; side-2 weapon gets OnHit(d, type, damage, extras).
      {"DamageField.Create(0, 0, 0, 5, 0, 2, 2)", 1, 10, 10, 1, {}},
      {"DamageField.Create(0, 1, 0, 5, 3, 2, 8, 42)", 1, 10, 10, 2, {"1.000000,3.000000,2.000000,42.000000,"}},
      {"DamageField.Create(0, 0, 10, 0.5, 0, 2, 15)", 1, 10, 10, 2, {}},  // out of reach
  };
  const UnitData& u = types.Unit(1, 10);
  TWeaponData& plain = types.Weapon(1, 0);
  TWeaponData& listening = types.Weapon(1, 0, false, false, {"[OnHit]", "ReportMsg(input1, input3, input4, input5)"});
  for (const Case& c : cases) {
    Formation& a = Deploy(true, types.Formation(u, {{3, 0, 0}}));
    Formation& b = Deploy(false, types.Formation(u, {{-3, 0, 0}}));
    weapons.Fire(&plain, {}, {0, 0, 1}, true, {})->collide = true;
    weapons.Fire(&listening, {}, {0, 0, 1}, false, {});
    RunScript({c.create});
    // Mask 0 queues nothing, while a field out of reach is still queued and simply finds nothing
    // when it runs.
    EXPECT_EQ(fields.Pending(), c.queued) << c.create;
    // fields.Step applies and empties the queue, but a weapon it kills is removed only by the
    // weapons.Step that follows.
    fields.Step();
    EXPECT_EQ(fields.Pending(), 0u);
    EXPECT_EQ(a.units[0].armor, c.armor1) << c.create;
    EXPECT_EQ(b.units[0].armor, c.armor2) << c.create;
    weapons.Step();
    EXPECT_EQ(weapons.Size(), c.weaponsLeft) << c.create;
    EXPECT_EQ(TakeLog(), c.log) << c.create;
    weapons.Clear();
    side1.Clear();
    side2.Clear();
  }
}

TEST_F(Collisions, DamageFieldKeepsEightExtrasAndSkipsUnitsWithoutCollide) {
  // Sixteen values follow the mask and only eight are kept. input5 and input12 are therefore the
  // first and eighth extras, 1 and 8.
  const UnitData& u = types.Unit(1, 10, {"[OnHit]", "ReportMsg(input0, input5, input12, input13)"});
  Formation& f = Deploy(true, types.Formation(u, {{1, 0, 0}, {0, 0, 1}}));
  // Collide is cleared on slot 1, so only the unit at x = 1 is hit and exactly one line is logged.
  f.units[1].collide = false;
  RunScript({"DamageField.Create(0, 0, 0, 1, 0, 2, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"});
  fields.Step();
  // The hit starts the unit's OnHit, and the side's update runs it and writes the log.
  side1.Step();
  // d = centre - unit; input13 lies past the eight extras: the no-value marker.
  EXPECT_EQ(TakeLog(), (Log{"-1.000000,1.000000,8.000000,987654336.000000,"}));
}

}  // namespace

namespace {

TEST_F(Collisions, UnitsFireOnTheirSideAndBadNumbersOnlyReport) {
  Script("s.script", "[OnStart]\nReportMsg(\"shot\", input0, Weapon.Side)\n");
  LoadWeapons("[Shot]\nspeed=1\nscript=s.script\n");
  UnitData& u = types.Unit(1, 10);
  // Weapon numbers in CreateWeapon count from 1 into this list. Number 1 fires Shot and number 2
  // names Nothing, which fires nothing. Numbers 3 and 0 report out of bounds with indices 2 and
  // -1.
  u.weapons = {"Shot", "Nothing"};
  u.scale = 1;
  // The formation stands at x = 5, so the mode-1 offset z = 2 puts the shot at (5, 0, 2).
  Formation& f = Deploy(false, types.Formation(u, {{0, 0, 0}}), {5, 0, 0});
  side2.Step();  // the unit's display matrix
  // Makes this unit the one the Unit.* calls act on; it is unset again before the weapon update.
  CurrentUnit::Set(&f.units[0]);
  // Mode 1: the point is an offset in the unit's frame.
  RunScript({"Unit.CreateWeapon(1, 1, 0, 0, 2, 0, 0, 1, 9)", "Unit.CreateWeapon(2, 0, 0, 0, 0, 0, 0, 1)",
             "Unit.CreateWeapon(3, 0, 0, 0, 0, 0, 0, 1)", "Unit.CreateWeapon(0, 0, 0, 0, 0, 0, 0, 1)"});
  ASSERT_EQ(weapons.Size(), 1u);  // "Nothing" names no weapon type: nothing fired
  EXPECT_FLOAT_EQ(weapons.At(0).position.Position().x, 5);
  EXPECT_FLOAT_EQ(weapons.At(0).position.Position().z, 2);
  CurrentUnit::Set(nullptr);
  // The update runs the shot's OnStart, which logs input0 as 9 (the last CreateWeapon argument)
  // and Weapon.Side as 2.
  weapons.Step();
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"Weapon.EmitAnim(1, 0, 0, 0, 0, 0, 0, 0)", "scrWeapon:Cant Create Anim:out of bounds:0"},
      {"Weapon.PlaySound(2, 1)", "Cant Play Sound:out of bounds:2"},
      {"Weapon.CreateSubWeapon(1, 0, 0, 0, 0, 0, 0, 1)", "scrWeapon:Cant Create Subweapon:out of bounds:0"},
  };
  // The log keeps call order: first the two CreateWeapon reports, then the shot's start line from
  // the update, then one report per Weapon line below.
  Log expected{"scrUnit:Cant Create Weapon:out of bounds:2", "scrUnit:Cant Create Weapon:out of bounds:-1",
               "shot,9.000000,2.000000,"};
  for (const Case& c : cases) {
    RunScript({c.line});  // the weapon is still current after its update
    expected.push_back(c.message);
  }
  EXPECT_EQ(TakeLog(), expected);
}

}  // namespace
