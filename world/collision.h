// The collision pass that follows the weapon update: every alive, colliding weapon in
// list order against the colliding units of the other side (formations in list order,
// units in slot order), then the damage fields queued since the last pass.
//
// The pass skips pairs that cannot touch through a uniform grid over the x-z plane,
// rebuilt every pass from the units' positions (which nothing moves during the pass),
// and visits each weapon's candidates in list and slot order, so hits, events and deaths
// come in exactly the order of testing every pair. The brute-force form stays for
// comparison.
#pragma once
#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "world/damage.h"

class CUnit;
class CWeapon;
class CWeaponList;
class FormationList;

namespace world {

// A queued one-shot sphere of damage.
struct DamageField {
  Vector3 centre;
  float radius = 0;
  DamageRecord record;
  // Side mask bits: 1 side-1 units, 2 side-1 weapons, 4 side-2 units, 8 side-2 weapons.
  std::uint32_t mask = 0;
};

// The colliding units of one side list, bucketed by x-z cell. Units keep their order of
// the list walk (formations in list order, slots in order) as their index.
class UnitGrid {
 public:
  void Build(const FormationList& list);
  // Calls test(unit) for every unit that may lie within reach of p in x and z, in walk
  // order; stops early when test returns false.
  template <typename Test>
  void Visit(const Vector3& p, float weaponRadius, Test&& test);

 private:
  struct Entry {
    CUnit* unit;
    float x, z;
  };
  std::vector<Entry> units_;            // walk order
  std::vector<std::uint32_t> cellOf_;   // per unit
  std::vector<std::uint32_t> start_;    // per cell + 1: first index into byCell_
  std::vector<std::uint32_t> byCell_;   // unit indices, cell by cell, ascending in each
  std::vector<std::uint32_t> found_;    // one query's candidates
  std::vector<std::uint32_t> loose_;    // units without a finite x or z: every query
  float minX_ = 0, minZ_ = 0, cell_ = 1;
  int nx_ = 0, nz_ = 0;
  float minRadius_ = 0, maxRadius_ = 0;  // unit type radii
};

// Records what the pass did, for comparisons (the equivalence test).
struct CollisionTrace {
  struct Hit {
    const CWeapon* weapon;
    const CUnit* unit;
    friend bool operator==(const Hit&, const Hit&) = default;
  };
  std::vector<Hit> hits;
};

// Scene member: the damage field queue and the collision pass (its Step).
class DamageFieldQueue {
 public:
  DamageFieldQueue(CWeaponList* weapons, FormationList* side1, FormationList* side2)
      : weapons_(weapons), side1_(side1), side2_(side2) {
    queue_.reserve(64);
    applied_.reserve(64);
  }
  // DamageField.Create: appended, handled by the next pass.
  void Add(const DamageField& field) { queue_.push_back(field); }
  std::size_t Pending() const { return queue_.size(); }
  // The fields the last pass applied (the developer overlay shows them).
  const std::vector<DamageField>& Applied() const { return applied_; }

  // The collision pass: weapons against units, then the damage fields.
  void Step() { Run(false); }
  void Run(bool bruteForce, CollisionTrace* trace = nullptr);
  void Draw() {}
  void Clear() {
    queue_.clear();
    applied_.clear();
  }
  void Release() { Clear(); }

 private:
  void WeaponsAgainstUnits(bool bruteForce, CollisionTrace* trace);
  void ApplyField(const DamageField& field);

  CWeaponList* weapons_;
  FormationList* side1_;
  FormationList* side2_;
  std::vector<DamageField> queue_;
  std::vector<DamageField> applied_;  // the last pass's; swapped with the queue, never reallocated once warm
  UnitGrid grid_[2];  // side-1 units, side-2 units
};

}  // namespace world
