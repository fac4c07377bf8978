// Weapons without units: starting, the update (weapons fired during it run in the same
// pass, one that dies in its own tick is freed at once), sub-weapons, the variables.
#include <gtest/gtest.h>

#include "world/object_list.h"
#include "world/objects_fixture.h"

namespace {

using Log = std::vector<std::string>;

class Weapons : public world_test::WorldObjects {
 protected:
  void SetUp() override {
    WorldObjects::SetUp();
    Script("shot.script", "[OnStart]\nReportMsg(\"shot\", input0, Weapon.Side)\nwait(1)\nReportMsg(\"flying\")\n");
    Script("dud.script", "[OnStart]\nReportMsg(\"dud\")\nWeapon.Destroy()\nReportMsg(\"after\")\n");
    Script("gun.script",
           "[OnStart]\nReportMsg(\"gun\")\nWeapon.CreateSubWeapon(1, 0, 0, 0, 0, 0, 0, 1, 7)\n"
           "Weapon.CreateSubWeapon(2, 0, 0, 0, 0, 0, 0, 1)\nWeapon.CreateSubWeapon(2, 0, 0, 0, 0, 0, 0, 1)\n"
           "Weapon.CreateSubWeapon(3, 0, 0, 0, 0, 0, 0, 1)\nWeapon.CreateSubWeapon(4, 0, 0, 0, 0, 0, 0, 1)\n"
           "Weapon.CreateSubWeapon(0, 0, 0, 0, 0, 0, 0, 1)\n");
    LoadWeapons(
        "[Shot]\nspeed=2\nmaxspeed=9\naccelerate=0.5\nturnrate=0.25\nradius=3\nObjScale=1\nscript=shot.script\n"
        "[Dud]\nscript=dud.script\n"
        "[Gun]\nsubweapon1=shot\nsubweapon2=dud\nsubweapon3=nothing\nscript=gun.script\n");
    TakeLog();
  }
  CWeapon* Fire(const char* type, bool side1 = true, Vector3 dir = {0, 0, 1}) {
    return weapons.Fire(weaponTypes.Find(type), {1, 2, 3}, dir, side1, {});
  }
};

TEST_F(Weapons, StartFliesAlongTheDirectionAtTheTypeSpeed) {
  CWeapon* w = Fire("shot", true, {3, 0, 4});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->position.translation.mode, 5);
  EXPECT_FLOAT_EQ(w->position.translation.velocity.x, 1.2f);
  EXPECT_FLOAT_EQ(w->position.translation.velocity.z, 1.6f);
  EXPECT_NEAR(w->position.rotationY.angle, 0.6435011f, 1e-6f);
  EXPECT_TRUE(w->alive && w->collide && w->cullByCamera);
  EXPECT_EQ(weapons.Fire(nullptr, {}, {}, true, {}), nullptr);  // an unresolved sub-weapon
  Step();
  EXPECT_FLOAT_EQ(weapons.At(0).position.Position().x, 2.2f);
  EXPECT_FLOAT_EQ(weapons.At(0).display.m[3][2], 4.6f);
}

TEST_F(Weapons, DiesInItsOwnTickAndIsFreedAtOnce) {
  Fire("dud");
  Fire("shot", false);
  Step();
  // The script stops at Weapon.Destroy (no "after"); the dud is gone, nothing current points at it.
  EXPECT_EQ(TakeLog(), (Log{"dud,", "shot,0.000000,2.000000,"}));
  ASSERT_EQ(weapons.Size(), 1u);
  EXPECT_EQ(CurrentWeapon::Get(), &weapons.At(0));
  weapons.Clear();
  EXPECT_EQ(CurrentWeapon::Get(), nullptr);
  EXPECT_EQ(CurrentPosition::Get(), nullptr);
}

TEST_F(Weapons, SubWeaponsFiredDuringTheUpdateRunInTheSamePass) {
  Fire("gun", false);
  Step();
  // Extras reach OnStart as numbers; the sub-weapons keep the gun's side; the duds die
  // in their own ticks; index 3 names no type and 4 and 0 are out of range.
  EXPECT_EQ(TakeLog(), (Log{"gun,", "scrWeapon:Cant Create Subweapon:out of bounds:3",
                            "scrWeapon:Cant Create Subweapon:out of bounds:-1", "shot,7.000000,2.000000,", "dud,", "dud,"}));
  ASSERT_EQ(weapons.Size(), 2u);
  EXPECT_EQ(weapons.At(1).type, weaponTypes.Find("shot"));
  Step();
  EXPECT_EQ(TakeLog(), (Log{"flying,"}));
}

TEST_F(Weapons, Variables) {
  Script("v.script",
         "[OnStart]\nReportMsg(Weapon.MaxSpeed, Weapon.MaxAccelerate, Weapon.MaxTurnRate, Weapon.Radius)\n"
         "Weapon.Side := input0\nWeapon.Collide := 0\nWeapon.CullByCamera := 0\n"
         "ReportMsg(Weapon.Side, Weapon.Collide, Weapon.CullByCamera)\n");
  LoadWeapons("[V]\nmaxspeed=9\naccelerate=0.5\nturnrate=0.25\nradius=3\nscript=v.script\n");
  struct Case {
    bool side1;
    float write;
    const char* side;
  } cases[] = {{true, 1, "1"}, {true, 2, "2"}, {true, 0, "2"}, {false, 1, "1"}, {false, 1.5f, "2"}};
  for (const Case& c : cases) {
    TScriptValue v{0, c.write, {}};
    weapons.Fire(weaponTypes.Find("v"), {}, {0, 0, 1}, c.side1, {&v, 1});
    Step();
    EXPECT_EQ(TakeLog(), (Log{"9.000000,0.500000,0.250000,3.000000,", std::string(c.side) + ".000000,0.000000,0.000000,"}));
    EXPECT_EQ(weapons.At(0).side1, c.side[0] == '1');
    weapons.Clear();
  }
}

}  // namespace

namespace {

// The list behind weapons and features, driven by hand: what a script does from inside
// an object's own update (fire more, clear the list, release the types).
struct Probe {
  bool alive = true;
  int id = 0;
  std::vector<int>* log = nullptr;
  ~Probe() {
    if (log) log->push_back(-id);  // freed
  }
  void Destroy() { alive = false; }
};

int g_released = 0;

TEST(ObjectList, WhatAnUpdateDoesToItsOwnList) {
  enum Action { kNothing, kAppend, kDie, kClear, kClearThenRelease };
  struct Case {
    const char* what;
    Action first;  // what object 1 does in its update
    std::vector<int> log;  // updates (+id) and frees (-id), in order
    std::size_t left;
    int released;
  } cases[] = {
      {"plain", kNothing, {1, 2}, 2, 0},
      {"appended during the pass is updated in it", kAppend, {1, 2, 3}, 3, 0},
      {"dies in its own update: freed by it", kDie, {1, -1, 2}, 1, 0},
      {"clears the list: all end, freed as the pass goes", kClear, {1, -1, -2}, 0, 0},
      {"releases the types after the pass", kClearThenRelease, {1, -1, -2}, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> log;
    g_released = 0;
    {
      world::ObjectList<Probe> list;
      for (int id : {1, 2}) {
        Probe& p = list.Append();
        p.id = id;
        p.log = &log;
      }
      list.Step([&](Probe& p) {
        log.push_back(p.id);
        if (p.id != 1) return;
        switch (c.first) {
          case kAppend: {
            Probe& q = list.Append();
            q.id = 3;
            q.log = &log;
            break;
          }
          case kDie: p.Destroy(); break;
          case kClear: list.Clear(); break;
          case kClearThenRelease:
            list.ClearThenRelease([] { ++g_released; });
            EXPECT_EQ(g_released, 0);  // not while the pass runs
            break;
          case kNothing: break;
        }
      });
      EXPECT_EQ(log, c.log) << c.what;
      EXPECT_EQ(list.Size(), c.left) << c.what;
      EXPECT_EQ(g_released, c.released) << c.what;
      for (std::size_t i = 0; i < list.Size(); ++i) list.At(i).log = nullptr;
    }
  }
}

}  // namespace
