#include "world/combat_api.h"

#include <algorithm>

#include "data/config_file.h"
#include "script/handler_glue.h"
#include "shell/report.h"
#include "script/task.h"
#include "world/binding.h"
#include "world/feature.h"
#include "world/feature_data.h"
#include "world/weapon.h"

namespace world {

namespace {

// Call slots from first on, as event inputs: every slot's number, whatever its kind (a
// text slot gives the number it last held), at most the 32 values an event takes.
std::span<const TScriptValue> NumbersFrom(const TScriptArg* slots, int first, int count) {
  auto& args = script::commandArgs;
  int n = std::clamp(count - first, 0, static_cast<int>(args.size()));
  for (int i = 0; i < n; ++i) {
    args[i].type = 0;
    args[i].number = slots[first + i].number;
  }
  return {args.data(), static_cast<std::size_t>(n)};
}

// --- features ---

void FeatureCreate(TScriptArg* slots, int count) {
  const Binding& b = Bound();
  if (!b.features || !b.featureTypes) return;
  const FeatureData* type = b.featureTypes->Find(slots[0].text);
  if (!type) return;
  Vector3 p{slots[1].number, slots[2].number, slots[3].number};
  b.features->Create(type, p, NumbersFrom(slots, 4, count));
}

void FeatureDestroy(TScriptArg*, int) {
  if (CFeature* f = CurrentFeature::Get()) f->Destroy();
}

template <bool CFeature::*Flag>
float GetFeatureFlag() {
  CFeature* f = CurrentFeature::Get();
  return f && f->*Flag ? 1.0f : 0.0f;
}
template <bool CFeature::*Flag>
void SetFeatureFlag(float v) {
  if (CFeature* f = CurrentFeature::Get()) f->*Flag = v != 0;
}

// --- weapons ---

// Mode 1 places the point by the display matrix, 2 turns the direction by the rotation
// matrix, 3 both.
void PlaceByMode(int mode, const Matrix& display, const Matrix& rotation, Vector3& p, Vector3& dir) {
  if (mode == 1 || mode == 3) p = TransformCoord(p, display);
  if (mode == 2 || mode == 3) dir = TransformNormal(dir, rotation);
}

void CreateSubWeapon(TScriptArg* slots, int count) {
  CWeapon* w = CurrentWeapon::Get();
  CWeaponList* list = Bound().weapons;
  if (!w || !list) return;
  int n = script::ToInt(slots[0].number);
  const auto& subs = w->type->subWeapons;
  if (n < 1 || n > static_cast<int>(subs.size())) {
    report::LinkMessage("scrWeapon:Cant Create Subweapon:out of bounds:" + cfg::IntToText(n - 1));
    return;
  }
  Vector3 p{slots[2].number, slots[3].number, slots[4].number};
  Vector3 dir{slots[5].number, slots[6].number, slots[7].number};
  PlaceByMode(script::ToInt(slots[1].number), w->display, w->position.rotation, p, dir);
  // The list may move the current weapon's entry: read what it needs first.
  bool side1 = w->side1;
  list->Fire(subs[n - 1], p, dir, side1, NumbersFrom(slots, 8, count));
}

void WeaponDestroy(TScriptArg*, int) {
  if (CWeapon* w = CurrentWeapon::Get()) w->Destroy();
}

template <float TWeaponData::*Field>
float GetWeaponType() {
  CWeapon* w = CurrentWeapon::Get();
  return w ? w->type->*Field : 0.0f;
}
template <bool CWeapon::*Flag>
float GetWeaponFlag() {
  CWeapon* w = CurrentWeapon::Get();
  return w && w->*Flag ? 1.0f : 0.0f;
}
template <bool CWeapon::*Flag>
void SetWeaponFlag(float v) {
  if (CWeapon* w = CurrentWeapon::Get()) w->*Flag = v != 0;
}
float GetWeaponSide() {
  CWeapon* w = CurrentWeapon::Get();
  return w ? (w->side1 ? 1.0f : 2.0f) : 0.0f;
}
void SetWeaponSide(float v) {
  if (CWeapon* w = CurrentWeapon::Get()) w->side1 = v == 1.0f;
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Feature.Create", &FeatureCreate},
    {"Feature.Destroy", &FeatureDestroy},
    {"Weapon.CreateSubWeapon", &CreateSubWeapon},
    {"Weapon.Destroy", &WeaponDestroy},
};

const script_api::VariableHandlerEntry kVariables[] = {
    {"Feature.AutoDeleteBeyondView", &GetFeatureFlag<&CFeature::autoDeleteBeyondView>,
     &SetFeatureFlag<&CFeature::autoDeleteBeyondView>},
    {"Feature.CullByCamera", &GetFeatureFlag<&CFeature::cullByCamera>, &SetFeatureFlag<&CFeature::cullByCamera>},
    {"Weapon.MaxSpeed", &GetWeaponType<&TWeaponData::maxSpeed>},
    {"Weapon.MaxAccelerate", &GetWeaponType<&TWeaponData::accelerate>},
    {"Weapon.MaxTurnRate", &GetWeaponType<&TWeaponData::turnRate>},
    {"Weapon.Radius", &GetWeaponType<&TWeaponData::radius>},
    {"Weapon.Collide", &GetWeaponFlag<&CWeapon::collide>, &SetWeaponFlag<&CWeapon::collide>},
    {"Weapon.Side", &GetWeaponSide, &SetWeaponSide},
    {"Weapon.CullByCamera", &GetWeaponFlag<&CWeapon::cullByCamera>, &SetWeaponFlag<&CWeapon::cullByCamera>},
};

}  // namespace

const script_api::HandlerTable& CombatScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, {}};
  return table;
}

}  // namespace world
