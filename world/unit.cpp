/*
 * Drives one formation slot through its life and turns damage into script events. Start binds the
 * type, resets the task, places the unit and raises OnStart before setting up its finder. Update
 * makes the unit current, ticks its script and steps its motion. The world functions convert hits
 * and damage into armor loss, OnHit or OnDestroy events, or destruction, which clears the slot for
 * reuse.
 */
#include "world/unit.h"

#include <algorithm>

#include "world/formation.h"
#include "world/formation_lists.h"
#include "world/id_handle.h"
#include "world/object_events.h"
#include "world/unit_data.h"
#include "script/profiler.h"

CUnit::~CUnit() { CurrentUnit::Forget(this); }

void CUnit::Start(Formation& owner, int slotIndex, const UnitData& unitType, const Vector3& p, const Vector3& angles,
                  std::span<const TScriptValue> extra) {
  // Start is ignored on a slot that is already running.
  if (active) return;
  formation = &owner;
  type = &unitType;
  slot = slotIndex;
  active = collide = true;
  task.Clear();  // threads of an earlier life of this slot
  task.Bind(const_cast<TScript*>(&unitType.script));
  armor = unitType.armor;
  world::PlaceRecord(position, p, angles);
  id = world::UnitId(owner.id, slotIndex);
  visual.object.Clear();
  visual.Create(unitType.visual, position);
  display = world::DisplayMatrix(unitType.scale, position.world);
  if (visual.kind == world::VisualKind::Object3D) visual.object.Update(position.rotation, display);  // placed now
  // OnStart is raised before started is set and before finder.Setup, so the finder still has its
  // previous settings at that point.
  Raise(kOnStart, extra);
  started = true;
  // Every start resets the finder to score by distance on the other side, with the type's target
  // count as capacity.
  finder.Setup(&position, owner.side1, unitType.targetCount, TargetFinder::kDistance);
}

void CUnit::MakeCurrent() {
  CurrentUnit::Set(this);
  CurrentPosition::Set(&position);
  CurrentTargetFinder::Set(&finder);
  visual.MakeCurrent();
}

void CUnit::Update() {
  profiler::TypeScope timed(profiler::Kind::Unit, type, type ? std::string_view(type->name) : std::string_view());
  // Making the unit current first means handlers reached from the tick act on this unit.
  MakeCurrent();
  if (started) task.Tick();
  // Motion and the visual advance even while the script is not started.
  position.Step();
  display = world::DisplayMatrix(type ? type->scale : 0.0f, position.world);
  visual.Update(position, display);
}

void CUnit::Draw() {
  // Culling applies only while cullByCamera is set.
  if (active && type && !(cullByCamera && !world::InView(Position()))) visual.Draw();
}

void CUnit::Raise(int event, std::span<const TScriptValue> values) { world::RaiseObjectEvent(task, event, values); }

bool CUnit::HasEvent(int event) const { return task.script && task.script->events[event] != nullptr; }

float CUnit::MaxArmor() const { return type ? type->armor : 0.0f; }

float CUnit::ArmorRatio() const {
  const float max = MaxArmor();
  // A maximum of 0 gives 0, avoiding a division; armor 30 of 120 gives 0.25.
  return max != 0 ? armor / max : 0.0f;
}

namespace world {

void ApplyDamage(CUnit& unit, float damage) {
  unit.armor -= damage;
  // The clamp lets negative damage heal only up to the maximum: armor 100, max 120, damage -50
  // gives 120.
  unit.armor = std::min(unit.armor, unit.MaxArmor());
  if (unit.armor > 0) return;
  unit.armor = 0;
  // With an OnDestroy handler the unit stays active with collide off, and its script decides what
  // happens next.
  if (!unit.HasEvent(kOnDestroy)) {
    DestroyUnit(unit);
    return;
  }
  unit.collide = false;
  unit.Raise(kOnDestroy);
}

void DestroyUnit(CUnit& unit) {
  unit.active = unit.collide = unit.started = false;
  // Every finder drops the unit, so no list keeps pointing at an inactive slot.
  RemoveUnitFromTargetLists(unit);
  CurrentUnit::Forget(&unit);
}

void HitUnit(CUnit& unit, Vector3 d, const DamageRecord& damage) {
  if (!unit.HasEvent(kOnHit)) {
    // Without OnHit, only type 0 damage has any effect.
    if (damage.type == 0) ApplyDamage(unit, damage.damage);
    return;
  }
  // At most 8 extras are passed: an extraCount of 10 sends 13 arguments in all.
  const int extras = std::clamp(damage.extraCount, 0, 8);
  const float head[5] = {d.x, d.y, d.z, damage.type, damage.damage};
  for (int i = 0; i < 5; ++i) SetArgNumber(i, head[i]);
  for (int i = 0; i < extras; ++i) SetArgNumber(5 + i, damage.extra[i]);
  unit.Raise(kOnHit, ArgValues(5 + extras));
}

}  // namespace world
