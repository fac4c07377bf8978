#include "world/unit.h"

#include <algorithm>

#include "effects/object_fallback.h"
#include "model/object3d_list.h"
#include "render/camera.h"
#include "world/binding.h"
#include "world/formation.h"
#include "world/formation_lists.h"
#include "world/id_handle.h"
#include "world/object_events.h"
#include "world/unit_data.h"

CUnit::~CUnit() { CurrentUnit::Forget(this); }

void CUnit::Start(Formation& owner, int slotIndex, const UnitData& unitType, const Vector3& p, const Vector3& angles,
                  std::span<const TScriptValue> extra) {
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
  const world::Binding& b = world::Bound();
  object.Clear();
  animation.instance.type = nullptr;
  if (unitType.visual.kind == world::VisualKind::Object3D) {
    if (b.objects) object.Create(b.objects->Find(unitType.visual.name));
  } else if (unitType.visual.kind == world::VisualKind::Animation2D) {
    animation.Bind(unitType.visual.name, &position);
  }
  display = Matrix::Scaling(unitType.scale, unitType.scale, unitType.scale) * position.world;
  if (object.type) object.Update(position.rotation, display);  // placed before its first step
  Raise(kOnStart, extra);
  started = true;
  finder.Setup(&position, owner.side1, unitType.targetCount, TargetFinder::kDistance);
}

void CUnit::MakeCurrent() {
  CurrentUnit::Set(this);
  CurrentPosition::Set(&position);
  CurrentTargetFinder::Set(&finder);
  const world::VisualKind kind = type ? type->visual.kind : world::VisualKind::None;
  CurrentObjectInstance::Set(kind == world::VisualKind::Object3D ? &object : nullptr);
  effects::SetCurrentAnimationInstance(kind == world::VisualKind::Animation2D ? &animation.instance : nullptr);
}

void CUnit::Update() {
  MakeCurrent();
  if (started) task.Tick();
  position.Step();
  const float s = type ? type->scale : 0.0f;
  display = Matrix::Scaling(s, s, s) * position.world;
  if (!type) return;
  if (type->visual.kind == world::VisualKind::Object3D) object.Update(position.rotation, display);
  else if (type->visual.kind == world::VisualKind::Animation2D) {
    animation.Refresh();
    animation.instance.Step();
  }
}

void CUnit::Draw(const CCamera* camera) {
  if (!active || !type) return;
  if (cullByCamera && camera && !camera->PointInFrustum(Position())) return;
  if (type->visual.kind == world::VisualKind::Object3D) object.Draw();
  else if (type->visual.kind == world::VisualKind::Animation2D) {
    animation.Refresh();
    animation.instance.Submit();
  }
}

void CUnit::Raise(int event, std::span<const TScriptValue> values) { world::RaiseObjectEvent(task, event, values); }

bool CUnit::HasEvent(int event) const { return task.script && task.script->events[event] != nullptr; }

float CUnit::MaxArmor() const { return type ? type->armor : 0.0f; }

float CUnit::ArmorRatio() const {
  const float max = MaxArmor();
  return max != 0 ? armor / max : 0.0f;
}

namespace world {

void ApplyDamage(CUnit& unit, float damage) {
  unit.armor -= damage;
  unit.armor = std::min(unit.armor, unit.MaxArmor());
  if (unit.armor > 0) return;
  unit.armor = 0;
  if (!unit.HasEvent(kOnDestroy)) {
    DestroyUnit(unit);
    return;
  }
  unit.collide = false;
  unit.Raise(kOnDestroy);
}

void DestroyUnit(CUnit& unit) {
  unit.active = unit.collide = unit.started = false;
  RemoveUnitFromTargetLists(unit);
  CurrentUnit::Forget(&unit);
}

void HitUnit(CUnit& unit, Vector3 d, const DamageRecord& damage) {
  if (!unit.HasEvent(kOnHit)) {
    if (damage.type == 0) ApplyDamage(unit, damage.damage);
    return;
  }
  const int extras = std::clamp(damage.extraCount, 0, 8);
  const float head[5] = {d.x, d.y, d.z, damage.type, damage.damage};
  for (int i = 0; i < 5; ++i) SetArgNumber(i, head[i]);
  for (int i = 0; i < extras; ++i) SetArgNumber(5 + i, damage.extra[i]);
  unit.Raise(kOnHit, ArgValues(5 + extras));
}

}  // namespace world
