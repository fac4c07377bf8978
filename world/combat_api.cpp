/*
 * Script handlers for features, weapons, weapon firing by units and weapons, and damage fields,
 * gathered into one handler table owned by World. Each handler finds its object through a Current
 * accessor or the Binding, and does nothing or reads 0 when that object or binding is missing.
 * Templates fix a current-object accessor, an owner builder and an effect command at compile time,
 * so one body serves both features and weapons. Weapons fired by a unit or weapon go through
 * FireFrom into the bound weapon list. Damage fields go into the bound DamageFieldQueue and wait
 * for its next collision pass.
 */
#include "world/combat_api.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "data/config_file.h"
#include "script/handler_glue.h"
#include "shell/report.h"
#include "script/task.h"
#include "world/binding.h"
#include "world/collision.h"
#include "world/emit_commands.h"
#include "world/formation.h"
#include "world/id_handle.h"
#include "world/object_events.h"
#include "world/unit.h"
#include "world/unit_data.h"
#include "world/feature.h"
#include "world/feature_data.h"
#include "world/weapon.h"

namespace world {

namespace {

// Call slots from first on as event inputs, every one as a number whatever its kind.
std::span<const TScriptValue> NumbersFrom(const TScriptArg* slots, int first, int count) {
  // SlotNumbersToArgs converts the slots, and ArgValues exposes them as the returned span.
  return ArgValues(SlotNumbersToArgs(slots, first, count));
}

// --- features ---

void FeatureCreate(TScriptArg* slots, int count) {
  const Binding& b = Bound();
  if (!b.features || !b.featureTypes) return;
  // An unknown type name creates nothing.
  const FeatureData* type = b.featureTypes->Find(slots[0].text);
  if (!type) return;
  Vector3 p{slots[1].number, slots[2].number, slots[3].number};
  // Slots from 4 on become the feature's creation inputs.
  b.features->Create(type, p, NumbersFrom(slots, 4, count));
}

void FeatureDestroy(TScriptArg*, int) {
  if (CFeature* f = CurrentFeature::Get()) f->Destroy();
}

CFeature* TheFeature() { return CurrentFeature::Get(); }
CWeapon* TheWeapon() { return CurrentWeapon::Get(); }

// A flag of the current object: reads 1 or 0, set by any value other than 0.
template <auto Current, auto Flag>
float GetFlag() {
  auto* object = Current();
  // Flag is a member pointer applied to whichever object Current returns.
  return object && object->*Flag ? 1.0f : 0.0f;
}
template <auto Current, auto Flag>
void SetFlag(float v) {
  // Any nonzero value sets the flag; for example, 0.5 sets it and 0 clears it.
  if (auto* object = Current()) object->*Flag = v != 0;
}

// --- weapons ---

EmitOwner WeaponOwner(const CWeapon& w) {
  const TWeaponData& t = *w.type;
  // The string is the prefix of the message for an animation index out of bounds.
  return {&t.animations, &t.sounds, &t.stripes, &w.display, &w.position.rotation,
          "scrWeapon:Cant Create Anim:out of bounds:"};
}

EmitOwner FeatureOwner(const CFeature& f) {
  const FeatureData& t = *f.type;
  return {&t.animations, &t.sounds, &t.stripes, &f.display, &f.position.rotation,
          "scrFeature:Cant Create Anim:out of bounds:"};
}

EmitOwner UnitOwner(const CUnit& u) {
  // A unit supplies only its display and rotation: no effect sets and no message prefix.
  return {nullptr, nullptr, nullptr, &u.display, &u.position.rotation, {}};
}

// The effect commands of the current weapon or feature.
template <auto Current, EmitOwner (*Owner)(const std::remove_pointer_t<decltype(Current())>&),
          void (*Command)(const EmitOwner&, const TScriptArg*, int)>
void Effect(TScriptArg* slots, int count) {
  if (auto* object = Current()) Command(Owner(*object), slots, count);
}
template <auto Current, EmitOwner (*Owner)(const std::remove_pointer_t<decltype(Current())>&)>
float Stripe(const float* args, int count) {
  auto* object = Current();
  // With no current object the script gets IdToHandle(-1).
  return object ? CreateStripe(Owner(*object), args, count) : IdToHandle(-1);
}

// Fires type at (x, y, z) along (dx, dy, dz) from slots first.. (mode as for the
// effects), extras from slots first + 8 on as numbers.
void FireFrom(const EmitOwner& owner, const TWeaponData* type, bool side1, const TScriptArg* slots, int count) {
  CWeaponList* list = Bound().weapons;
  if (!list || !type) return;
  Vector3 p{slots[2].number, slots[3].number, slots[4].number};
  Vector3 dir{slots[5].number, slots[6].number, slots[7].number};
  // Slot 1 holds the emit mode, applied with the owner to the position and direction before
  // firing.
  ApplyEmitMode(owner, script::ToInt(slots[1].number), p, &dir);
  list->Fire(type, p, dir, side1, NumbersFrom(slots, 8, count));
}

void CreateWeapon(TScriptArg* slots, int count) {
  CUnit* u = CurrentUnit::Get();
  // A formation is required because the fired weapon's side comes from it.
  if (!u || !u->type || !u->formation) return;
  int n = script::ToInt(slots[0].number);
  const auto& names = u->type->weapons;
  // The script's index starts at 1, but the message reports n - 1; for example, 0 reports -1.
  if (n < 1 || n > static_cast<int>(names.size())) {
    report::LinkMessage("scrUnit:Cant Create Weapon:out of bounds:" + cfg::IntToText(n - 1));
    return;
  }
  const CWeaponDataManager* types = Bound().weaponTypes;
  // A name the type manager cannot find passes null, so FireFrom fires nothing.
  FireFrom(UnitOwner(*u), types ? types->Find(names[n - 1]) : nullptr, u->formation->side1, slots, count);
}

// DamageField.Create(x, y, z, radius, damage type, damage, side mask, extra...): a mask
// without a bit queues nothing; extras past the eighth are dropped.
void CreateDamageField(TScriptArg* slots, int count) {
  DamageFieldQueue* queue = Bound().damageFields;
  DamageField f;
  // Only the low four mask bits are kept; for example, 17 becomes 1.
  f.mask = static_cast<std::uint32_t>(script::ToInt(slots[6].number)) & 15u;
  if (!queue || f.mask == 0) return;
  f.centre = {slots[0].number, slots[1].number, slots[2].number};
  f.radius = slots[3].number;
  f.record.type = slots[4].number;
  f.record.damage = slots[5].number;
  // Extras are the slots after the seventh; for example, count 10 takes 3 extras from slots 7 to
  // 9.
  f.record.extraCount = std::clamp(count - 7, 0, 8);
  for (int i = 0; i < f.record.extraCount; ++i) f.record.extra[i] = slots[7 + i].number;
  queue->Add(f);
}

void CreateSubWeapon(TScriptArg* slots, int count) {
  CWeapon* w = CurrentWeapon::Get();
  if (!w) return;
  int n = script::ToInt(slots[0].number);
  const auto& subs = w->type->subWeapons;
  if (n < 1 || n > static_cast<int>(subs.size())) {
    report::LinkMessage("scrWeapon:Cant Create Subweapon:out of bounds:" + cfg::IntToText(n - 1));
    return;
  }
  // Sub-weapons are stored as type pointers, so no name lookup is needed.
  FireFrom(WeaponOwner(*w), subs[n - 1], w->side1, slots, count);
}

void WeaponDestroy(TScriptArg*, int) {
  if (CWeapon* w = CurrentWeapon::Get()) w->Destroy();
}

template <float TWeaponData::*Field>
float GetWeaponType() {
  CWeapon* w = CurrentWeapon::Get();
  // Reads the field of the weapon's type; with no current weapon it reads 0.
  return w ? w->type->*Field : 0.0f;
}
float GetWeaponSide() {
  CWeapon* w = CurrentWeapon::Get();
  // Reads 1 for side 1, 2 for the other side, and 0 with no weapon.
  return w ? (w->side1 ? 1.0f : 2.0f) : 0.0f;
}
void SetWeaponSide(float v) {
  // Only exactly 1 selects side 1; any other value, such as 0 or 1.5, selects side 2.
  if (CWeapon* w = CurrentWeapon::Get()) w->side1 = v == 1.0f;
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Feature.Create", &FeatureCreate},
    {"Feature.EmitAnim", &Effect<&TheFeature, &FeatureOwner, &EmitAnim>},
    {"Feature.Destroy", &FeatureDestroy},
    {"Feature.PlaySound", &Effect<&TheFeature, &FeatureOwner, &PlaySound>},
    {"Feature.PullStripe", &Effect<&TheFeature, &FeatureOwner, &PullStripe>},
    {"Weapon.EmitAnim", &Effect<&TheWeapon, &WeaponOwner, &EmitAnim>},
    {"Weapon.CreateSubWeapon", &CreateSubWeapon},
    {"Weapon.PlaySound", &Effect<&TheWeapon, &WeaponOwner, &PlaySound>},
    {"Weapon.Destroy", &WeaponDestroy},
    {"Weapon.PullStripe", &Effect<&TheWeapon, &WeaponOwner, &PullStripe>},
    {"Unit.CreateWeapon", &CreateWeapon},
    {"DamageField.Create", &CreateDamageField},
};

const script_api::VariableHandlerEntry kVariables[] = {
    {"Feature.AutoDeleteBeyondView", &GetFlag<&TheFeature, &CFeature::autoDeleteBeyondView>,
     &SetFlag<&TheFeature, &CFeature::autoDeleteBeyondView>},
    {"Feature.CullByCamera", &GetFlag<&TheFeature, &CFeature::cullByCamera>,
     &SetFlag<&TheFeature, &CFeature::cullByCamera>},
    {"Weapon.MaxSpeed", &GetWeaponType<&TWeaponData::maxSpeed>},
    {"Weapon.MaxAccelerate", &GetWeaponType<&TWeaponData::accelerate>},
    {"Weapon.MaxTurnRate", &GetWeaponType<&TWeaponData::turnRate>},
    {"Weapon.Radius", &GetWeaponType<&TWeaponData::radius>},
    {"Weapon.Collide", &GetFlag<&TheWeapon, &CWeapon::collide>, &SetFlag<&TheWeapon, &CWeapon::collide>},
    {"Weapon.Side", &GetWeaponSide, &SetWeaponSide},
    {"Weapon.CullByCamera", &GetFlag<&TheWeapon, &CWeapon::cullByCamera>,
     &SetFlag<&TheWeapon, &CWeapon::cullByCamera>},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Feature.CreateStripe", &Stripe<&TheFeature, &FeatureOwner>},
    {"Weapon.CreateStripe", &Stripe<&TheWeapon, &WeaponOwner>},
};

}  // namespace

const script_api::HandlerTable& CombatScriptApi() {
  // The static table is built on the first call and returned by reference after that.
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace world
