#include "world/weapon.h"

#include <utility>

#include "script/task.h"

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
  alive = true;
}

void CWeapon::MakeCurrent() {
  CurrentWeapon::Set(this);
  CurrentPosition::Set(&position);
  visual.MakeCurrent();
}

void CWeapon::Destroy() {
  alive = false;
  task.Clear();
  task.enabled = false;
}

void CWeapon::React(const Vector3& d, bool onUnit) {
  if (onUnit && Has(kOnCollide)) {
    auto& args = script::commandArgs;
    args[0].type = args[1].type = args[2].type = 0;
    args[0].number = d.x;
    args[1].number = d.y;
    args[2].number = d.z;
    task.RaiseEvent(kOnCollide, "OnCollide", std::span<const TScriptValue>(args.data(), 3));
    return;
  }
  if (type->piercing) return;
  if (Has(kOnDestroy))
    task.RaiseEvent(kOnDestroy, "OnDestroy");
  else
    alive = false;
}

CWeapon* CWeaponList::Fire(const TWeaponData* type, const Vector3& p, const Vector3& dir, bool side1,
                           std::span<const TScriptValue> args) {
  if (!type) return nullptr;
  weapons_.push_back(std::make_unique<CWeapon>());
  CWeapon& w = *weapons_.back();
  w.Start(type, p, dir, side1, args);
  return &w;
}

void CWeaponList::Step() {
  stepping_ = true;
  std::size_t kept = 0;
  // Weapons fired during the pass are appended and visited in it.
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    CWeapon& w = *weapons_[i];
    if (w.alive) {
      w.MakeCurrent();
      w.position.Step();
      w.display = world::DisplayMatrix(w.type->scale, w.position.world);
      w.visual.Update(w.position, w.display);
      w.task.Tick();
    }
    if (w.alive) {
      if (kept != i) weapons_[kept] = std::move(weapons_[i]);
      ++kept;
    } else {
      weapons_[i].reset();
    }
  }
  weapons_.resize(kept);
  stepping_ = false;
  if (afterStep_) std::exchange(afterStep_, nullptr)();
}

void CWeaponList::Draw() {
  for (auto& w : weapons_)
    if (w->alive && w->type && !(w->cullByCamera && !world::InView(w->position.Position()))) w->visual.Draw();
}

void CWeaponList::Clear() {
  if (stepping_) {
    for (auto& w : weapons_)
      if (w) w->Destroy();
    return;
  }
  weapons_.clear();
}

void CWeaponList::ClearThenRelease(void (*releaseTypes)()) {
  Clear();
  if (stepping_)
    afterStep_ = releaseTypes;
  else
    releaseTypes();
}
