// The grid broad phase against testing every pair: many random worlds, each run twice
// from the same seed, must give the same hits in the same order and leave the same
// events, deaths and armor behind, weapons dying mid-pass and piercing included.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "world/battle_fixture.h"
#include "world/binding.h"
#include "world/unit.h"

namespace {

using world_test::TypeStore;

// One world: both sides, the weapons and the pass, bound while it runs.
struct RandomWorld {
  FormationList side1{true};
  FormationList side2{false};
  CWeaponList weapons;
  world::DamageFieldQueue fields{&weapons, &side1, &side2};

  void Bind() {
    world::Bind({.side1 = &side1, .side2 = &side2, .weapons = &weapons, .damageFields = &fields});
  }
  ~RandomWorld() {
    Bind();
    weapons.Clear();
    side1.Clear();
    side2.Clear();
    world::Bind({});
  }
};

struct Types {
  TypeStore store;
  std::vector<const UnitData*> units;
  std::vector<const TWeaponData*> weapons;
  Types() {
    const std::vector<std::vector<std::string>> unitScripts = {
        {}, {"[OnHit]", "ReportMsg(input0)"}, {"[OnDestroy]", "ReportMsg(\"down\")"}};
    const std::vector<std::vector<std::string>> weaponScripts = {
        {}, {"[OnCollide]", "ReportMsg(input0)"}, {"[OnDestroy]", "ReportMsg(\"end\")"}};
    const float radii[] = {0, 0.5f, 1, 2, 4, -1.5f};
    int k = 0;
    for (float r : radii)
      for (std::size_t s = 0; s < unitScripts.size(); ++s, ++k)
        units.push_back(&store.Unit(r, static_cast<float>(1 + k % 4), unitScripts[s], k % 2 == 0));
    k = 0;
    for (float r : radii)
      for (std::size_t s = 0; s < weaponScripts.size(); ++s, ++k) {
        TWeaponData& w = store.Weapon(r, static_cast<float>(k % 3), k % 4 == 1, k % 5 == 2, weaponScripts[s]);
        w.damageType = k % 7 == 3 ? 1.0f : 0.0f;
        weapons.push_back(&w);
      }
  }
};

// Coordinates mostly in a small arena, now and then far out or not finite.
float Coordinate(std::mt19937& rng, float extent) {
  const int pick = static_cast<int>(rng() % 200);
  if (pick == 0) return 1e20f;
  if (pick == 1) return -3e19f;
  if (pick == 2) return std::numeric_limits<float>::infinity();
  if (pick == 3) return std::nanf("");
  if (pick == 4) return 3e38f;  // a grid over the whole float range
  if (pick == 5) return -3e38f;
  return std::uniform_real_distribution<float>(-extent, extent)(rng);
}

void Populate(RandomWorld& w, const Types& types, TypeStore& formations, unsigned seed) {
  std::mt19937 rng(seed);
  w.Bind();
  for (FormationList* list : {&w.side1, &w.side2}) {
    const int count = static_cast<int>(rng() % 6);
    for (int f = 0; f < count; ++f) {
      const UnitData& u = *types.units[rng() % types.units.size()];
      std::vector<Vector3> offsets(1 + rng() % 12);
      for (Vector3& o : offsets) o = {Coordinate(rng, 4), Coordinate(rng, 1), Coordinate(rng, 4)};
      FormationData& type = formations.Formation(u, offsets);
      // Mixed unit types inside one formation.
      for (auto& slot : type.slots) slot.unitType = types.units[rng() % types.units.size()];
      Formation& formation =
          list->Create("f", type, {Coordinate(rng, 25), Coordinate(rng, 2), Coordinate(rng, 25)}, {}, {});
      for (int i = 0; i < formation.SlotCount(); ++i) {
        if (rng() % 8 == 0) continue;  // an inactive slot
        formation.StartUnitAtSlot(i);
        if (rng() % 8 == 0) formation.units[i].collide = false;
      }
    }
  }
  const int shots = static_cast<int>(rng() % 150);
  for (int i = 0; i < shots; ++i) {
    const TWeaponData* type = types.weapons[rng() % types.weapons.size()];
    CWeapon* weapon = w.weapons.Fire(type, {Coordinate(rng, 30), Coordinate(rng, 3), Coordinate(rng, 30)},
                                      {0, 0, 1}, rng() % 2 == 0, {});
    if (rng() % 10 == 0) weapon->collide = false;
  }
  const int fields = static_cast<int>(rng() % 3);
  for (int i = 0; i < fields; ++i) {
    world::DamageField f;
    f.centre = {Coordinate(rng, 20), 0, Coordinate(rng, 20)};
    f.radius = static_cast<float>(rng() % 8);
    f.record.damage = 1;
    f.mask = rng() % 16;
    w.fields.Add(f);
  }
}

// Where a unit sits: side, formation index, slot.
std::string UnitPlace(const RandomWorld& w, const CUnit* u) {
  for (const FormationList* list : {&w.side1, &w.side2})
    for (int f = 0; f < list->Count(); ++f)
      if (u->formation == &list->At(f)) return (list->Side1() ? "1:" : "2:") + std::to_string(f) + ":" + std::to_string(u->slot);
  return "?";
}

std::string Threads(const TScriptTask& task) {
  std::string s;
  for (const auto& t : task.threads) s += t->name + ";";
  return s;
}

// Everything the pass can change, as text.
std::vector<std::string> Outcome(const RandomWorld& w, const world::CollisionTrace& trace) {
  std::vector<std::string> out;
  for (const auto& hit : trace.hits) {
    std::size_t weapon = 0;
    while (&w.weapons.At(weapon) != hit.weapon) ++weapon;
    out.push_back("hit " + std::to_string(weapon) + " " + UnitPlace(w, hit.unit));
  }
  for (std::size_t i = 0; i < w.weapons.Size(); ++i) {
    const CWeapon& weapon = w.weapons.At(i);
    out.push_back("weapon " + std::to_string(i) + (weapon.alive ? " alive " : " dead ") + Threads(weapon.task));
  }
  for (const FormationList* list : {&w.side1, &w.side2})
    for (const auto& f : *list)
      for (const CUnit& u : f->units)
        out.push_back("unit " + UnitPlace(w, &u) + " " + std::to_string(u.armor) + (u.active ? " on" : " off") +
                      (u.collide ? " c " : " - ") + Threads(u.task));
  return out;
}

TEST(BroadPhase, SameHitsAndEventsAsTestingEveryPair) {
  Types types;
  TypeStore formations;
  std::size_t hits = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomWorld brute, grid;
    Populate(brute, types, formations, seed);
    Populate(grid, types, formations, seed);
    // Three passes: units and weapons killed in one are gone for the next.
    for (int pass = 0; pass < 3; ++pass) {
      world::CollisionTrace bruteTrace, gridTrace;
      brute.Bind();
      brute.fields.Run(true, &bruteTrace);
      grid.Bind();
      grid.fields.Run(false, &gridTrace);
      ASSERT_EQ(Outcome(brute, bruteTrace), Outcome(grid, gridTrace)) << "seed " << seed << " pass " << pass;
      hits += bruteTrace.hits.size();
    }
  }
  EXPECT_GT(hits, 1000u);  // the worlds do collide
}

}  // namespace
