// Set-up of the collision tests: the live-object fixture plus both formation lists and
// the damage field queue, and unit, formation and weapon types built in code.
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "world/collision.h"
#include "world/formation_lists.h"
#include "world/objects_fixture.h"
#include "world/unit_data.h"

namespace world_test {

// A script compiled from lines ("[OnHit]", "ReportMsg(...)", ...); empty: no script.
void CompileLines(TScript& script, const std::vector<std::string>& lines);

// Unit, formation and weapon types that live as long as the holder.
struct TypeStore {
  UnitData& Unit(float radius, float armor, const std::vector<std::string>& script = {}, bool powerUps = false);
  // One slot per offset, all of unit type u.
  FormationData& Formation(const UnitData& u, const std::vector<Vector3>& offsets);
  TWeaponData& Weapon(float radius, float damage, bool piercing = false, bool powerUp = false,
                      const std::vector<std::string>& script = {});

  std::deque<UnitData> units;
  std::deque<FormationData> formations;
  std::deque<TWeaponData> weapons;
};

class Battle : public WorldObjects {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A started formation at p with every slot started.
  Formation& Deploy(bool onSide1, const FormationData& type, const Vector3& p = {});
  void Step() override;

  TypeStore types;
  FormationList side1{true};
  FormationList side2{false};
  world::DamageFieldQueue fields{&weapons, &side1, &side2};
};

}  // namespace world_test
