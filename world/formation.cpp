/*
 * A formation owns a fixed vector of units and a matching vector of slot records, both sized by
 * the type's slot count at construction. Start places the formation, raises OnStart and then sets
 * up the finder. Update makes the formation current, steps its own motion and script, then steps
 * each slot record and active unit. Forget clears every current pointer into the formation and its
 * units before it is freed.
 */
#include "world/formation.h"

#include "effects/object_fallback.h"
#include "platform/ascii.h"
#include "world/formation_lists.h"
#include "world/object_events.h"
#include "world/unit_data.h"
#include "script/profiler.h"

Formation::Formation(std::string_view formationName, const FormationData& formationType, bool onSide1)
    : name(ascii::Lower(formationName)),
      type(&formationType),
      side1(onSide1),
      units(formationType.slots.size()),
      slotPositions(formationType.slots.size()) {
  // Slot records hold offsets and angles relative to the formation; SlotWorldPosition maps them
  // through the formation's world matrix.
  for (std::size_t i = 0; i < slotPositions.size(); ++i)
    world::PlaceRecord(slotPositions[i], formationType.slots[i].offset, formationType.slots[i].angles);
}

Formation::~Formation() { CurrentFormation::Forget(this); }

void Formation::Start(const Vector3& p, const Vector3& angles, std::span<const TScriptValue> extra) {
  world::PlaceRecord(position, p, angles);
  task.Bind(const_cast<TScript*>(&type->script));
  id = world::NextFormationId();
  active = true;
  // OnStart runs before the position is stepped and before the finder is set up.
  Raise(kOnStart, extra);
  // The position is stepped once here, so the world matrix is valid before the first Update.
  position.Step();
  finder.Setup(&position, side1, type->targetCount, TargetFinder::kDistance);
}

void Formation::MakeCurrent() {
  CurrentFormation::Set(this);
  CurrentPosition::Set(&position);
  CurrentTargetFinder::Set(&finder);
}

void Formation::Update() {
  profiler::TypeScope timed(profiler::Kind::Formation, type, type ? std::string_view(type->name) : std::string_view());
  MakeCurrent();
  position.Step();
  task.Tick();
  // Testing removed on each pass means that if a unit's script removes the formation, the
  // remaining slots are skipped.
  for (std::size_t i = 0; i < units.size() && !removed; ++i) {
    slotPositions[i].Step();
    if (units[i].active) units[i].Update();
  }
}

void Formation::Draw() {
  for (CUnit& u : units) u.Draw();
}

int Formation::ActiveCount() const {
  int n = 0;
  for (const CUnit& u : units) n += u.active ? 1 : 0;
  return n;
}

void Formation::StartUnitAtSlot(int i, std::span<const TScriptValue> extra) {
  CUnit* u = Unit(i);
  // Does nothing for a slot outside the formation, an already-active unit or a slot with no unit
  // type.
  if (!u || u->active || !type->slots[i].unitType) return;
  // The unit takes the formation's current angles, not the slot's angles.
  const Vector3 angles{position.rotationX.angle, position.rotationY.angle, position.rotationZ.angle};
  u->Start(*this, i, *type->slots[i].unitType, SlotWorldPosition(i), angles, extra);
}

Vector3 Formation::SlotWorldPosition(int i) const {
  // A slot outside the formation gives the zero vector.
  if (i < 0 || i >= static_cast<int>(slotPositions.size())) return {};
  return TransformCoord(slotPositions[i].Position(), position.world);
}

void Formation::Destroy() {
  // Only active units are destroyed.
  for (CUnit& u : units)
    if (u.active) world::DestroyUnit(u);
  task.enabled = false;
  active = false;
}

void Formation::Forget() {
  CurrentFormation::Forget(this);
  CurrentPosition::Forget(&position);
  CurrentTargetFinder::Forget(&finder);
  for (CUnit& u : units) {
    CurrentUnit::Forget(&u);
    CurrentPosition::Forget(&u.position);
    CurrentTargetFinder::Forget(&u.finder);
    CurrentObjectInstance::Forget(&u.visual.object);
    effects::ForgetAnimationInstance(&u.visual.billboard.instance);
  }
  // Slot records are included because any of them may be the current position.
  for (PositionRecord& r : slotPositions) CurrentPosition::Forget(&r);
}

void Formation::Raise(int event, std::span<const TScriptValue> values) { world::RaiseObjectEvent(task, event, values); }
