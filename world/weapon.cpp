/*
 * Runs weapon instances. Fire appends a weapon to the object list, and Start sets up its motion,
 * script task, visual and target finder. Each Step first makes the weapon current, then moves it,
 * rebuilds its display matrix and ticks its script, so script calls made during the tick act on
 * that weapon. React chooses between OnCollide, OnDestroy and plain death when a hit happens. The
 * list's constructor registers a walk over its finders with the target-finder code.
 */
#include "world/weapon.h"

#include "script/task.h"
#include "world/binding.h"
#include "world/formation_lists.h"
#include "world/object_events.h"
#include "script/profiler.h"

CWeapon::~CWeapon() { CurrentWeapon::Forget(this); }

void CWeapon::Start(const TWeaponData* weaponType, const Vector3& p, const Vector3& dir, bool onSide1,
                    std::span<const TScriptValue> args) {
  type = weaponType;
  side1 = onSide1;
  TranslationInterpolator& t = position.translation;
  t.position = p;
  t.StartFree(Normalize(dir) * type->speed);
  t.scalarSpeed = type->speed;
  position.TurnToVelocity();
  // Tasks run their type's script; types outlive their weapons.
  task.Bind(const_cast<TScript*>(&type->script));
  visual.Create(type->visual, position);
  task.RaiseEvent(kOnStart, "OnStart", args);
  finder.Setup(&position, side1, type->targetCount, TargetFinder::kRandom);
  alive = true;
}

void CWeapon::MakeCurrent() {
  CurrentWeapon::Set(this);
  CurrentPosition::Set(&position);
  CurrentTargetFinder::Set(&finder);
  visual.MakeCurrent();
}

void CWeapon::Destroy() {
  alive = false;
  task.Clear();
  task.enabled = false;
}

void CWeapon::React(const Vector3& d, bool onUnit) {
  if (onUnit && Has(kOnCollide)) {
    // The hit offset goes into script arguments 0 to 2, and OnCollide is raised with those three.
    world::SetArgNumber(0, d.x);
    world::SetArgNumber(1, d.y);
    world::SetArgNumber(2, d.z);
    world::RaiseObjectEvent(task, kOnCollide, world::ArgValues(3));
    return;
  }
  // A piercing weapon stays alive after a field hit, and after a unit hit when it has no
  // OnCollide.
  if (type->piercing) return;
  if (Has(kOnDestroy))
    world::RaiseObjectEvent(task, kOnDestroy, {});
  else
    alive = false;
}

namespace {

void WalkWeaponFinders(const world::FinderVisitor& visit) {
  // The registered walk has no list of its own, so it visits only the currently bound list, and
  // nothing when none is bound.
  if (CWeaponList* list = world::Bound().weapons) list->ForEachFinder(visit);
}

}  // namespace

CWeaponList::CWeaponList() { world::SetWeaponFinderWalk(&WalkWeaponFinders); }

void CWeaponList::ForEachFinder(const std::function<void(TargetFinder&)>& visit) {
  weapons_.ForEach([&visit](CWeapon& w) { visit(w.finder); });
}

CWeapon* CWeaponList::Fire(const TWeaponData* type, const Vector3& p, const Vector3& dir, bool side1,
                           std::span<const TScriptValue> args) {
  if (!type) return nullptr;
  CWeapon& w = weapons_.Append();
  w.Start(type, p, dir, side1, args);
  return &w;
}

void CWeaponList::Step() {
  weapons_.Step([](CWeapon& w) {
    profiler::TypeScope timed(profiler::Kind::Weapon, w.type, w.type->name);
    w.MakeCurrent();
    w.position.Step();
    w.display = world::DisplayMatrix(w.type->scale, w.position.world);
    w.visual.Update(w.position, w.display);
    w.task.Tick();
  });
}

void CWeaponList::Draw() {
  weapons_.ForEach([](CWeapon& w) {
    if (w.alive && w.type && !(w.cullByCamera && !world::InView(w.position.Position()))) w.visual.Draw();
  });
}

void CWeaponList::Clear() { weapons_.Clear(); }
