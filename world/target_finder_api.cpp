/*
 * Exposes the current TargetFinder to scripts under the TF names. Commands configure, scan and
 * edit the list. Variables read the settings and the first entry. Functions read entry n, counted
 * from 1, or test a category. Every handler fetches the current finder first and does nothing, or
 * returns 0, when none is set. Units are named by ID handles, converted with HandleToId and
 * resolved with FindUnit.
 */
#include "motion/position_record.h"
#include "script/handler_glue.h"
#include "world/binding.h"
#include "world/formation_lists.h"
#include "world/id_handle.h"
#include "world/unit_api.h"

namespace world {

namespace {

using script_glue::Arg;
using script_glue::IntArg;
using script_glue::Numbers;
using script_glue::NumberCommand;

// The current finder is fetched on every call and never cached.
TargetFinder* T() { return CurrentTargetFinder::Get(); }
CUnit* Found(float handle) { return FindUnit(HandleToId(handle)); }

void ChangeTargetType(Numbers a) {
  TargetFinder* t = T();
  if (!t) return;
  const int type = IntArg(a, 0);
  // A type outside 0..7 keeps the old rule, while the parameter and reference still change. A zero
  // third argument does not clear an earlier world reference.
  if (type >= 0 && type <= 7) t->targetType = type;
  t->typeParameter = Arg(a, 1);
  if (Arg(a, 2) != 0) t->worldReference = true;
  // The reference point is read from argument 3 onward.
  t->reference = script_glue::PointArg(a, 3);
}

void ScanTarget(TScriptArg*, int) {
  // Scans the two side lists of the bound scene.
  if (TargetFinder* t = T()) t->Scan(Bound().side1, Bound().side2);
}

void ClearTarget(TScriptArg*, int) {
  if (TargetFinder* t = T()) t->Clear();
}

void SelectTargetByID(Numbers a) {
  TargetFinder* t = T();
  CUnit* u = t ? Found(Arg(a, 0)) : nullptr;
  // An unknown handle or a capacity of 0 leaves the list as it was; otherwise the list becomes
  // that unit alone, with value 0.
  if (!u || t->Capacity() < 1) return;
  t->Clear();
  t->Append(u, 0);
}

void SelectTargetByIndex(Numbers a) {
  TargetFinder* t = T();
  if (!t) return;
  const TargetEntry* e = t->Entry(IntArg(a, 0));
  if (!e) {
    t->Clear();
    return;
  }
  // The entry is copied because e points into the list, whose slot 0 Append overwrites. An
  // out-of-range index leaves the list empty.
  const TargetEntry keep = *e;
  t->Clear();
  t->Append(keep.unit, keep.value);
}

void AppendTargetByID(Numbers a) {
  TargetFinder* t = T();
  CUnit* u = t ? Found(Arg(a, 0)) : nullptr;
  // A unit already listed is refused; Append also does nothing when the list is full.
  if (u && t->IndexOf(u) < 0) t->Append(u, 0);
}

void InsertTargetByID(Numbers a) {
  TargetFinder* t = T();
  CUnit* u = t ? Found(Arg(a, 0)) : nullptr;
  // The insert position is counted from 0, unlike the GetTarget functions, which count from 1.
  if (u && t->IndexOf(u) < 0) t->Insert(IntArg(a, 1), u, 0);
}

void ExchangeTargetList(Numbers a) {
  if (TargetFinder* t = T()) t->Swap(IntArg(a, 0), IntArg(a, 1));
}

void RemoveTargetByIndex(Numbers a) {
  if (TargetFinder* t = T()) t->RemoveAt(IntArg(a, 0));
}

void RemoveTargetByID(Numbers a) {
  TargetFinder* t = T();
  CUnit* u = t ? Found(Arg(a, 0)) : nullptr;
  // A unit not in the list gives IndexOf -1, which RemoveAt ignores; only the first occurrence is
  // removed.
  if (u) t->RemoveAt(t->IndexOf(u));
}

void GetTargetPosXYZ(Numbers a) {
  TargetFinder* t = T();
  const TargetEntry* e = t ? t->Entry(IntArg(a, 0)) : nullptr;
  // A missing entry writes the zero vector.
  script_glue::WriteResults(e ? e->unit->Position() : Vector3{});
}

void EnableCategory(Numbers a) {
  // Bit wraps the category modulo 32, negatives included: -1 maps to bit 31 and 33 to bit 1.
  if (TargetFinder* t = T()) t->categoryMask |= 1u << TargetFinder::Bit(IntArg(a, 0));
}
void DisableCategory(Numbers a) {
  if (TargetFinder* t = T()) t->categoryMask &= ~(1u << TargetFinder::Bit(IntArg(a, 0)));
}

// ---- reading entries ----

float Flag(bool b) { return b ? 1.0f : 0.0f; }

// Turns the unit's id back into the handle form scripts use.
float EntryId(const TargetEntry& e) { return IdToHandle(e.unit->id); }
float PosX(const TargetEntry& e) { return e.unit->Position().x; }
float PosY(const TargetEntry& e) { return e.unit->Position().y; }
float PosZ(const TargetEntry& e) { return e.unit->Position().z; }
// Speeds come from the translation velocity of the unit's position record.
float SpeedX(const TargetEntry& e) { return e.unit->position.translation.velocity.x; }
float SpeedY(const TargetEntry& e) { return e.unit->position.translation.velocity.y; }
float SpeedZ(const TargetEntry& e) { return e.unit->position.translation.velocity.z; }
float Armor(const TargetEntry& e) { return e.unit->armor; }
float MaxArmor(const TargetEntry& e) { return e.unit->MaxArmor(); }
float Ratio(const TargetEntry& e) { return e.unit->ArmorRatio(); }
float Category(const TargetEntry& e) { return static_cast<float>(e.unit->category); }

// The first entry's value; 0 without a finder or an entry.
template <float (*Read)(const TargetEntry&)>
float First() {
  const TargetFinder* t = T();
  const TargetEntry* e = t ? t->Entry(0) : nullptr;
  return e ? Read(*e) : 0.0f;
}
// Entry n from 1.
template <float (*Read)(const TargetEntry&)>
float Nth(const float* args, int) {
  const TargetFinder* t = T();
  // Argument n counts from 1, so 1 reads entry 0; 0 or a value past the count returns 0.
  const TargetEntry* e = t ? t->Entry(script::ToInt(args[0]) - 1) : nullptr;
  return e ? Read(*e) : 0.0f;
}

float FirstDirection() {
  const TargetFinder* t = T();
  const TargetEntry* e = t ? t->Entry(0) : nullptr;
  if (!e || !t->observer) return 0.0f;
  const Vector3& v = t->observer->translation.velocity;
  const Vector3 d = e->unit->Position() - t->observer->Position();
  // Returns the sign of the cross product of velocity and offset in the XZ plane. Velocity (0,0,1)
  // with offset (1,0,0) gives 1; a zero result (target dead ahead or behind, or no velocity) gives
  // -1.
  return v.z * d.x - v.x * d.z > 0 ? 1.0f : -1.0f;
}

float TargetEnemy() { return T() ? Flag(T()->targetEnemy) : 0.0f; }
void SetTargetEnemy(float v) {
  if (TargetFinder* t = T()) t->targetEnemy = v != 0;
}
float TargetAlly() { return T() ? Flag(T()->targetAlly) : 0.0f; }
void SetTargetAlly(float v) {
  if (TargetFinder* t = T()) t->targetAlly = v != 0;
}
float MaxTargetCount() { return T() ? static_cast<float>(T()->Capacity()) : 0.0f; }
void SetMaxTargetCount(float v) {
  // Changing the capacity also empties the list.
  if (TargetFinder* t = T()) t->SetCapacity(script::ToInt(v));
}
float EvaluateError() { return T() ? T()->evaluateError : 0.0f; }
void SetEvaluateError(float v) {
  if (TargetFinder* t = T()) t->evaluateError = v;
}
float TargetCount() { return T() ? static_cast<float>(T()->Count()) : 0.0f; }

float IndexById(const float* args, int) {
  const TargetFinder* t = T();
  const std::int32_t id = HandleToId(args[0]);
  // A handle of 0 answers -1 at once; a found index is counted from 0.
  if (!t || args[0] == 0.0f) return -1.0f;
  for (int i = 0; i < t->Count(); ++i)
    if (t->Entry(i)->unit->id == id) return static_cast<float>(i);
  return -1.0f;
}

float CheckCategory(const float* args, int) {
  const TargetFinder* t = T();
  // Uses the same modulo-32 wrap as EnableCategory, so categories 1 and 33 test the same bit.
  return t ? Flag(TargetFinder::CategoryBit(t->categoryMask, script::ToInt(args[0]))) : 0.0f;
}

// ScanTarget and ClearTarget take the raw argument slots because they read no arguments.
const script_api::CommandHandlerEntry kCommands[] = {
    {"TF.ChangeTargetType", &NumberCommand<&ChangeTargetType, 6>},
    {"TF.ScanTarget", &ScanTarget},
    {"TF.SelectTargetByID", &NumberCommand<&SelectTargetByID, 1>},
    {"TF.SelectTargetByIndex", &NumberCommand<&SelectTargetByIndex, 1>},
    {"TF.AppendTargetByID", &NumberCommand<&AppendTargetByID, 1>},
    {"TF.InsertTargetByID", &NumberCommand<&InsertTargetByID, 2>},
    {"TF.ExchangeTargetList", &NumberCommand<&ExchangeTargetList, 2>},
    {"TF.RemoveTargetByIndex", &NumberCommand<&RemoveTargetByIndex, 1>},
    {"TF.RemoveTargetByID", &NumberCommand<&RemoveTargetByID, 1>},
    {"TF.ClearTarget", &ClearTarget},
    {"TF.GetTargetPosXYZ", &NumberCommand<&GetTargetPosXYZ, 1>},
    {"TF.EnableTargetCategory", &NumberCommand<&EnableCategory, 1>},
    {"TF.DisableTargetCategory", &NumberCommand<&DisableCategory, 1>},
};

// TargetCount and every FirstTarget entry are read-only.
const script_api::VariableHandlerEntry kVariables[] = {
    {"TF.TargetEnemy", &TargetEnemy, &SetTargetEnemy},
    {"TF.TargetAlly", &TargetAlly, &SetTargetAlly},
    {"TF.MaxTargetCount", &MaxTargetCount, &SetMaxTargetCount},
    {"TF.EvaluateError", &EvaluateError, &SetEvaluateError},
    {"TF.TargetCount", &TargetCount},
    {"TF.FirstTargetID", &First<&EntryId>},
    {"TF.FirstTargetPosX", &First<&PosX>},
    {"TF.FirstTargetPosY", &First<&PosY>},
    {"TF.FirstTargetPosZ", &First<&PosZ>},
    {"TF.FirstTargetSpeedX", &First<&SpeedX>},
    {"TF.FirstTargetSpeedY", &First<&SpeedY>},
    {"TF.FirstTargetSpeedZ", &First<&SpeedZ>},
    {"TF.FirstTargetDirection", &FirstDirection},
    {"TF.FirstTargetArmor", &First<&Armor>},
    {"TF.FirstTargetMaxArmor", &First<&MaxArmor>},
    {"TF.FirstTargetArmorRatio", &First<&Ratio>},
    {"TF.FirstTargetCategory", &First<&Category>},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"TF.GetTargetID", &Nth<&EntryId>},
    {"TF.GetTargetIndexByID", &IndexById},
    {"TF.GetTargetPosX", &Nth<&PosX>},
    {"TF.GetTargetPosY", &Nth<&PosY>},
    {"TF.GetTargetPosZ", &Nth<&PosZ>},
    {"TF.GetTargetSpeedX", &Nth<&SpeedX>},
    {"TF.GetTargetSpeedY", &Nth<&SpeedY>},
    {"TF.GetTargetSpeedZ", &Nth<&SpeedZ>},
    {"TF.GetTargetArmor", &Nth<&Armor>},
    {"TF.GetTargetMaxArmor", &Nth<&MaxArmor>},
    {"TF.GetTargetArmorRatio", &Nth<&Ratio>},
    {"TF.GetTargetCategory", &Nth<&Category>},
    {"TF.CheckTargetCategory", &CheckCategory},
};

}  // namespace

// The table is built once on the first call and returned by reference.
const script_api::HandlerTable& TargetFinderApi() {
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace world
