// CUnit: one slot of a formation. The slot array is built with its formation and never
// resized; a slot is started (active), destroyed (inactive) and may be started again.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "math/matrix.h"
#include "motion/position_record.h"
#include "script/expr/value.h"
#include "script/task.h"
#include "shell/current.h"
#include "world/damage.h"
#include "world/target_finder.h"
#include "world/object_visual.h"

struct UnitData;
class Formation;

class CUnit {
 public:
  CUnit() = default;
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;
  ~CUnit();

  // Starts the slot at placement p (position and angles) unless it is active; the
  // extra values go to OnStart.
  void Start(Formation& owner, int slotIndex, const UnitData& unitType, const Vector3& p,
             const Vector3& angles, std::span<const TScriptValue> extra);
  // Makes the unit current: unit, position record, target finder and its object or
  // animation instance (the other one none).
  void MakeCurrent();
  // One logic step of an active unit: script tick, motion, display matrix, visual.
  void Update();
  // Draws an active unit unless the camera culls it.
  void Draw();

  // Raises an event on the unit's task, thread named after the event.
  void Raise(int event, std::span<const TScriptValue> values = {});
  bool HasEvent(int event) const;

  float MaxArmor() const;
  float ArmorRatio() const;
  const Vector3& Position() const { return position.Position(); }

  std::string className = "CUnit";
  bool active = false;
  bool collide = false;
  bool targetable = true;
  bool invincible = false;  // kept for scripts; the engine does not consult it
  std::int32_t id = 0;      // formation ID * 256 + slot index
  const UnitData* type = nullptr;
  float armor = 0;
  int category = 0;
  PositionRecord position;
  world::ObjectVisual visual;  // a 3D object instance or a billboard, by the type's visual
  TargetFinder finder;
  TScriptTask task;
  bool started = false;  // the script ticks only while set
  Formation* formation = nullptr;
  int slot = 0;  // from 0
  Matrix display = Matrix::Identity();  // Scale(type scale) * position world matrix
  bool cullByCamera = true;
};

using CurrentUnit = CurrentObject<CUnit>;

namespace world {

// Armor -= damage, never above the type's armor; at 0 the unit is destroyed at once
// without an OnDestroy handler, or loses collide and raises OnDestroy with one.
void ApplyDamage(CUnit& unit, float damage);
// Clears active, collide and started, removes the unit from every target list and
// clears the current unit if it is this one. The slot can be started again.
void DestroyUnit(CUnit& unit);
// A weapon or damage field struck the unit at d: OnHit(x, y, z, type, damage, extras)
// when the script has it, else ordinary damage (type 0) is applied.
void HitUnit(CUnit& unit, Vector3 d, const DamageRecord& damage);

}  // namespace world
