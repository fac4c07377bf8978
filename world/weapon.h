// Weapon instances: everything a unit or another weapon fires (bullets, missiles, beams,
// power-ups). Each flies under its record and its type's script in the scene's weapon
// list until a script or a hit ends it.
#pragma once
#include <functional>
#include <span>

#include "math/matrix.h"
#include "motion/position_record.h"
#include "script/task.h"
#include "shell/current.h"
#include "world/object_list.h"
#include "world/object_visual.h"
#include "world/target_finder.h"
#include "world/weapon_data.h"

class CWeapon {
 public:
  CWeapon() = default;
  CWeapon(const CWeapon&) = delete;
  CWeapon& operator=(const CWeapon&) = delete;
  ~CWeapon();

  // At p, flying along the unit direction of dir at the type's speed and facing it;
  // binds the script, builds the visual, raises OnStart with args and comes alive.
  void Start(const TWeaponData* weaponType, const Vector3& p, const Vector3& dir, bool onSide1,
             std::span<const TScriptValue> args);
  // The weapon, its record, its target finder and its visual become the current ones.
  void MakeCurrent();
  // It stops being alive and its script stops; the list frees it at its next update.
  void Destroy();
  bool Has(int event) const { return type && type->script.events[event]; }
  // Its own reaction to a hit on a unit (onUnit, with d = unit - weapon) or by a damage
  // field: OnCollide for a unit hit if the script has it; else, unless piercing,
  // OnDestroy if the script has it, else it dies.
  void React(const Vector3& d, bool onUnit);

  const TWeaponData* type = nullptr;
  TScriptTask task;
  PositionRecord position;
  world::ObjectVisual visual;
  TargetFinder finder;  // picks at random among the other side's units
  bool alive = false;
  bool collide = true;
  bool side1 = true;  // false: side 2
  bool cullByCamera = true;
  Matrix display = Matrix::Identity();
};

using CurrentWeapon = CurrentObject<CWeapon>;

// The scene's live weapons, in firing order.
class CWeaponList {
 public:
  // Removing a unit from every target list also walks the finders of the bound list.
  CWeaponList();
  // Appends a started weapon (nothing for an empty type); one fired during the update
  // is updated in the same pass.
  CWeapon* Fire(const TWeaponData* type, const Vector3& p, const Vector3& dir, bool side1,
                std::span<const TScriptValue> args);
  // Once per logic step: moves and ticks each alive weapon and frees the dead, one that
  // died in its own tick at once.
  void Step();
  // Alive weapons in view or not culled.
  void Draw();
  // Every weapon goes (during a step: each dies and the step frees it).
  void Clear();
  void Release() { Clear(); }
  // Clears the list, then frees the types (world/object_list.h).
  void ClearThenRelease(void (*releaseTypes)()) { weapons_.ClearThenRelease(releaseTypes); }

  void ForEachFinder(const std::function<void(TargetFinder&)>& visit);

  std::size_t Size() const { return weapons_.Size(); }
  // Entry i; between steps every entry holds a weapon.
  CWeapon& At(std::size_t i) { return weapons_.At(i); }
  const CWeapon& At(std::size_t i) const { return weapons_.At(i); }

 private:
  world::ObjectList<CWeapon> weapons_{1024};
};
