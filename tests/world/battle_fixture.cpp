/*
 * Builds unit, formation and weapon types in code for the collision tests, and puts both formation
 * lists and the damage field queue into the world binding. Types are kept in deques, so references
 * handed out earlier stay valid as more types are added. Deploy creates a formation and starts
 * every slot. Step advances side 1, side 2, features, weapons and then damage fields, in that
 * order.
 */
#include "world/battle_fixture.h"

#include <gtest/gtest.h>

#include "script/compiler.h"
#include "world/binding.h"

namespace world_test {

void CompileLines(TScript& script, const std::vector<std::string>& lines) {
  // An empty line list leaves the script untouched, so a type built without lines has no compiled
  // script.
  if (lines.empty()) return;
  ASSERT_TRUE(script::LoadScriptText(script, lines, "t.script")) << script.loadError;
}

UnitData& TypeStore::Unit(float radius, float armor, const std::vector<std::string>& script, bool powerUps) {
  UnitData& u = units.emplace_back();
  u.name = "u" + std::to_string(units.size());
  u.radius = radius;
  u.armor = armor;
  u.canTakePowerUp = powerUps;
  CompileLines(u.script, script);
  return u;
}

FormationData& TypeStore::Formation(const UnitData& u, const std::vector<Vector3>& offsets) {
  FormationData& f = formations.emplace_back();
  f.name = "f" + std::to_string(formations.size());
  for (const Vector3& o : offsets) f.slots.push_back({&u, o, {}});
  return f;
}

TWeaponData& TypeStore::Weapon(float radius, float damage, bool piercing, bool powerUp,
                               const std::vector<std::string>& script) {
  TWeaponData& w = weapons.emplace_back();
  w.name = "w" + std::to_string(weapons.size());
  w.radius = radius;
  w.damage = damage;
  w.piercing = piercing;
  w.isPowerUp = powerUp;
  CompileLines(w.script, script);
  return w;
}

void Battle::SetUp() {
  WorldObjects::SetUp();
  // Starts from the current binding and replaces only the two sides and the damage field queue.
  world::Binding b = world::Bound();
  b.side1 = &side1;
  b.side2 = &side2;
  b.damageFields = &fields;
  world::Bind(b);
}

void Battle::TearDown() {
  weapons.Clear();
  side1.Clear();
  side2.Clear();
  WorldObjects::TearDown();
}

Formation& Battle::Deploy(bool onSide1, const FormationData& type, const Vector3& p) {
  Formation& f = (onSide1 ? side1 : side2).Create("f", type, p, {}, {});
  // Every slot from 0 to SlotCount() - 1 is started, so a type with three offsets gives three live
  // units.
  for (int i = 0; i < f.SlotCount(); ++i) f.StartUnitAtSlot(i);
  return f;
}

void Battle::Step() {
  side1.Step();
  side2.Step();
  features.Step();
  weapons.Step();
  fields.Step();
}

}  // namespace world_test
