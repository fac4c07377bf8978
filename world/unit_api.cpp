/*
 * Exposes formations and units to scripts under the Scene, Formation and Unit names. Scene
 * commands create, select and command formations or units found by name or ID handle. Formation
 * commands act on the current formation and address slots counted from 1. Unit commands and
 * variables act on the current unit. Each handler reads the current object on every call and does
 * nothing, or returns 0, when none is set. Selection commands report success through result slot
 * 0.
 */
#include "world/unit_api.h"

#include "script/handler_glue.h"
#include "shell/report.h"
#include "world/binding.h"
#include "world/emit_commands.h"
#include "world/formation_lists.h"
#include "world/id_handle.h"
#include "world/object_events.h"
#include "world/unit_data.h"

namespace world {

namespace {

using script_glue::Arg;
using script_glue::IntArg;
using script_glue::Numbers;
using script_glue::NumberCommand;

CUnit* U() { return CurrentUnit::Get(); }
Formation* F() { return CurrentFormation::Get(); }

void SetResult(bool ok) { expr::results[0] = ok ? 1.0f : 0.0f; }

// A formation named by a text argument, or by an ID handle in a number argument.
Formation* NamedFormation(const TScriptArg& a) {
  // A text argument is looked up by name; a number argument is treated as an ID handle.
  return a.kind == TScriptArg::kText ? FindFormation(a.text) : FindFormationById(HandleToId(a.number));
}

// ---- scene level ----

void CreateFormation(TScriptArg* s, int count) {
  // Arguments: 0 is the name, 1 the type name, 2 the side, 3..5 the position and 6..8 the angles;
  // those from 9 on go to the new formation. The result is the new formation's ID handle.
  UnitAndFormationData* types = Bound().types;
  const FormationData* type = types ? types->formations.Find(s[1].text) : nullptr;
  if (!type) {
    // When the type is missing, a message is reported and the result slot is left untouched.
    report::GlobalMessage("Cant find Formation Data:" + s[1].text + "--cant create Formation:" + s[0].text);
    return;
  }
  // Any side value other than exactly 1 selects side 2.
  FormationList* list = s[2].number == 1.0f ? Bound().side1 : Bound().side2;
  if (!list) return;
  const int n = SlotsToArgs(s, 9, count);
  Formation& f = list->Create(s[0].text, *type, {s[3].number, s[4].number, s[5].number},
                              {s[6].number, s[7].number, s[8].number}, ArgValues(n));
  expr::results[0] = IdToHandle(f.id);
}

void SelectFormation(TScriptArg* s, int) {
  Formation* f = NamedFormation(s[0]);
  if (f) f->MakeCurrent();
  else CurrentFormation::Set(nullptr);
  SetResult(f != nullptr);
}

void SelectUnit(TScriptArg* s, int) {
  CUnit* u = FindUnit(HandleToId(s[0].number), false);
  if (u) u->MakeCurrent();
  SetResult(u != nullptr);
}

void CommandFormation(TScriptArg* s, int count) {
  if (Formation* f = NamedFormation(s[0])) f->Raise(kOnCommand, ArgValues(SlotsToArgs(s, 1, count)));
}

void CommandUnit(TScriptArg* s, int count) {
  if (CUnit* u = FindUnit(HandleToId(s[0].number), false))
    u->Raise(kOnCommand, ArgValues(SlotNumbersToArgs(s, 1, count)));
}

// ---- Formation. ----

// Slot n (from 1) of the current formation, active only.
CUnit* ActiveSlot(float n) {
  Formation* f = F();
  // n counts from 1.
  return f ? f->ActiveUnit(script::ToInt(n) - 1) : nullptr;
}

void CreateUnitSimple(TScriptArg* s, int count) {
  Formation* f = F();
  if (!f) return;
  int i = count >= 1 ? script::ToInt(s[0].number) - 1 : -1;
  // With no argument, or an index below 1, the search runs from the last slot down for an inactive
  // one. With slots 2 and 3 active, i becomes 1; when every slot is active, i is -1.
  if (i < 0) {  // the last inactive slot
    for (i = f->SlotCount() - 1; i >= 0 && f->units[i].active;) --i;
  }
  f->StartUnitAtSlot(i);
}

void CreateUnit(TScriptArg* s, int count) {
  Formation* f = F();
  if (!f) return;
  const int i = script::ToInt(s[0].number) - 1;
  CUnit* u = f->Unit(i);
  // Refuses a missing slot, an active slot or a slot without a unit type. Arguments: slot from 1,
  // position at 1..3, angles at 4..6, extras from 7.
  if (!u || u->active || !f->type->slots[i].unitType) return;
  const int n = SlotsToArgs(s, 7, count);
  u->Start(*f, i, *f->type->slots[i].unitType, {s[1].number, s[2].number, s[3].number},
           {s[4].number, s[5].number, s[6].number}, ArgValues(n));
}

void DestroyFormation(TScriptArg*, int) {
  if (Formation* f = F()) f->Destroy();
}

void MoveUnit(Numbers a) {
  // Raises OnMove with x, y, z from arguments 1..3, and only on an active slot.
  if (CUnit* u = ActiveSlot(Arg(a, 0))) {
    for (int i = 0; i < 3; ++i) SetArgNumber(i, Arg(a, 1 + i));
    u->Raise(kOnMove, ArgValues(3));
  }
}

void FormationCommand(TScriptArg* s, int count) {
  if (Formation* f = F()) f->Raise(kOnCommand, ArgValues(SlotsToArgs(s, 0, count)));
}

void FormationCommandUnit(TScriptArg* s, int count) {
  if (CUnit* u = ActiveSlot(s[0].number)) u->Raise(kOnCommand, ArgValues(SlotsToArgs(s, 1, count)));
}

void CommandAllUnits(TScriptArg* s, int count) {
  Formation* f = F();
  // Requires at least one argument; the argument list is built once and raised on each active
  // unit.
  if (!f || count <= 0) return;
  const int n = SlotsToArgs(s, 0, count);
  for (CUnit& u : f->units)
    if (u.active) u.Raise(kOnCommand, ArgValues(n));
}

void GetUnitPosition(Numbers a) {
  Formation* f = F();
  const int i = IntArg(a, 0) - 1;
  // Works for inactive slots too, since only the slot range is checked.
  if (f && i >= 0 && i < f->SlotCount()) script_glue::WriteResults(f->SlotWorldPosition(i));
}

void FormationSelectUnit(Numbers a) {
  CUnit* u = ActiveSlot(Arg(a, 0));
  if (u) u->MakeCurrent();
  SetResult(u != nullptr);
}

// ---- Unit. ----

void GetPositionByFormation(TScriptArg*, int) {
  CUnit* u = U();
  Formation* f = F();
  // Pairs the current unit's slot with the current formation, which are set separately.
  if (u && f) script_glue::WriteResults(f->SlotWorldPosition(u->slot));
}

void DestroyCurrentUnit(TScriptArg*, int) {
  if (CUnit* u = U()) DestroyUnit(*u);
}

void DefaultOnHit(Numbers a) {
  // Applies ordinary damage to the current unit, for a script's OnHit to fall back on.
  if (CUnit* u = U()) ApplyDamage(*u, Arg(a, 0));
}

// A unit without a type still gets its display matrix and rotation, but no resource lists.
EmitOwner UnitEmitter(const CUnit& u) {
  EmitOwner o;
  if (u.type) {
    o.animations = &u.type->animations;
    o.sounds = &u.type->sounds;
    o.stripes = &u.type->stripes;
  }
  o.display = &u.display;
  o.rotation = &u.position.rotation;
  o.animOutOfBounds = "scrUnit:Cant Create Anim:out of bounds:";
  return o;
}

void UnitEmitAnim(TScriptArg* s, int count) {
  if (CUnit* u = U()) EmitAnim(UnitEmitter(*u), s, count);
}
void UnitPlaySound(TScriptArg* s, int count) {
  if (CUnit* u = U()) PlaySound(UnitEmitter(*u), s, count);
}
void UnitPullStripe(TScriptArg* s, int count) {
  if (CUnit* u = U()) PullStripe(UnitEmitter(*u), s, count);
}
float UnitCreateStripe(const float* args, int count) {
  CUnit* u = U();
  // With no current unit, the handle of -1 is returned.
  return u ? CreateStripe(UnitEmitter(*u), args, count) : IdToHandle(-1);
}

// ---- variables ----

template <typename T, float (*Read)(const T&), T* (*Current)()>
float Get() {
  const T* o = Current();
  return o ? Read(*o) : 0.0f;
}
template <typename T, void (*Write)(T&, float), T* (*Current)()>
void Set(float v) {
  if (T* o = Current()) Write(*o, v);
}

float Flag(bool b) { return b ? 1.0f : 0.0f; }

float UnitId(const CUnit& u) { return IdToHandle(u.id); }
float Armor(const CUnit& u) { return u.armor; }
void SetArmor(CUnit& u, float v) { u.armor = v; }
float MaxArmor(const CUnit& u) { return u.MaxArmor(); }
float Ratio(const CUnit& u) { return u.ArmorRatio(); }
float MaxSpeed(const CUnit& u) { return u.type ? u.type->speed : 0.0f; }
float TurnRate(const CUnit& u) { return u.type ? u.type->turnRate : 0.0f; }
float Radius(const CUnit& u) { return u.type ? u.type->radius : 0.0f; }
float Collide(const CUnit& u) { return Flag(u.collide); }
void SetCollide(CUnit& u, float v) { u.collide = v != 0; }
float Invincible(const CUnit& u) { return Flag(u.invincible); }
// Only a positive value sets the flag, so -1 clears it, unlike the other flags, which test for
// nonzero.
void SetInvincible(CUnit& u, float v) { u.invincible = v > 0; }
float Targetable(const CUnit& u) { return Flag(u.targetable); }
void SetTargetable(CUnit& u, float v) {
  u.targetable = v != 0;
  // Clearing the flag removes the unit from every list at once; later scans skip it.
  if (!u.targetable) RemoveUnitFromTargetLists(u);
}
float Category(const CUnit& u) { return static_cast<float>(u.category); }
void SetCategory(CUnit& u, float v) {
  u.category = script::ToInt(v);
  // Any write removes the unit from every list, even when the category is unchanged; a later scan
  // can find it again if the mask allows.
  RemoveUnitFromTargetLists(u);
}
float Cull(const CUnit& u) { return Flag(u.cullByCamera); }
void SetCull(CUnit& u, float v) { u.cullByCamera = v != 0; }
// The index is counted from 1, or -1 for an inactive slot.
float IndexInFormation(const CUnit& u) { return u.active ? static_cast<float>(u.slot + 1) : -1.0f; }

float FormationId(const Formation& f) { return IdToHandle(f.id); }
float MaxUnitCount(const Formation& f) { return static_cast<float>(f.SlotCount()); }
float UnitCount(const Formation& f) { return static_cast<float>(f.ActiveCount()); }
float PosX(const Formation& f) { return f.position.Position().x; }
float PosY(const Formation& f) { return f.position.Position().y; }
float PosZ(const Formation& f) { return f.position.Position().z; }
float AutoDelete(const Formation& f) { return Flag(f.autoDeleteWhenEmpty); }
void SetAutoDelete(Formation& f, float v) { f.autoDeleteWhenEmpty = v != 0; }
float Selectable(const Formation& f) { return Flag(f.mouseSelectable); }
void SetSelectable(Formation& f, float v) { f.mouseSelectable = v != 0; }

template <float (*Read)(const CUnit&)>
constexpr VarGetter kUnitGet = &Get<CUnit, Read, &U>;
template <void (*Write)(CUnit&, float)>
constexpr VarSetter kUnitSet = &Set<CUnit, Write, &U>;
template <float (*Read)(const Formation&)>
constexpr VarGetter kFormationGet = &Get<Formation, Read, &F>;
template <void (*Write)(Formation&, float)>
constexpr VarSetter kFormationSet = &Set<Formation, Write, &F>;

float SelectedCount() {
  const auto* selected = Bound().selected;
  return selected ? static_cast<float>(selected->size()) : 0.0f;
}

float SelectedId(const float* args, int) {
  const auto* selected = Bound().selected;
  const int i = script::ToInt(args[0]);
  // This index counts from 0; out of range gives 0.
  if (!selected || i < 0 || i >= static_cast<int>(selected->size())) return 0.0f;
  return IdToHandle((*selected)[i]);
}

// The argument is a slot from 1; only an active slot counts.
float CheckUnitExist(const float* args, int) { return Flag(ActiveSlot(args[0]) != nullptr); }

const script_api::CommandHandlerEntry kCommands[] = {
    {"Scene.CreateFormation", &CreateFormation},
    {"Scene.SelectFormation", &SelectFormation},
    {"Scene.CommandFormation", &CommandFormation},
    {"Scene.CommandUnit", &CommandUnit},
    {"Scene.SelectUnit", &SelectUnit},
    {"Formation.CreateUnitSimple", &CreateUnitSimple},
    {"Formation.CreateUnit", &CreateUnit},
    {"Formation.Destroy", &DestroyFormation},
    {"Formation.MoveUnit", &NumberCommand<&MoveUnit, 4>},
    {"Formation.Command", &FormationCommand},
    {"Formation.CommandUnit", &FormationCommandUnit},
    {"Formation.CommandAllUnits", &CommandAllUnits},
    {"Formation.GetUnitPosition", &NumberCommand<&GetUnitPosition, 1>},
    {"Formation.SelectUnit", &NumberCommand<&FormationSelectUnit, 1>},
    {"Unit.EmitAnim", &UnitEmitAnim},
    {"Unit.PlaySound", &UnitPlaySound},
    {"Unit.Destroy", &DestroyCurrentUnit},
    {"Unit.GetPositionByFormation", &GetPositionByFormation},
    {"Unit.DefaultOnHit", &NumberCommand<&DefaultOnHit, 1>},
    {"Unit.PullStripe", &UnitPullStripe},
};

// Unit.MaxArmor's setter is SetArmor, so writing it changes the current armor. Names are used
// exactly as spelled here.
const script_api::VariableHandlerEntry kVariables[] = {
    {"Formation.ID", kFormationGet<&FormationId>},
    {"Formation.MaxUnitCount", kFormationGet<&MaxUnitCount>},
    {"Formation.UnitCount", kFormationGet<&UnitCount>},
    {"Formation.PosX", kFormationGet<&PosX>},
    {"Formation.PosY", kFormationGet<&PosY>},
    {"Formation.PosZ", kFormationGet<&PosZ>},
    {"Formation.AutoDeleteWhenEmpty", kFormationGet<&AutoDelete>, kFormationSet<&SetAutoDelete>},
    {"Formation.MouseSelectable", kFormationGet<&Selectable>, kFormationSet<&SetSelectable>},
    {"Unit.MaxSpeed", kUnitGet<&MaxSpeed>},
    {"Unit.MaxTurnRate", kUnitGet<&TurnRate>},
    {"Unit.Invinciple", kUnitGet<&Invincible>, kUnitSet<&SetInvincible>},
    {"Unit.Targetable", kUnitGet<&Targetable>, kUnitSet<&SetTargetable>},
    {"Unit.Armor", kUnitGet<&Armor>, kUnitSet<&SetArmor>},
    {"Unit.MaxArmor", kUnitGet<&MaxArmor>, kUnitSet<&SetArmor>},
    {"Unit.ArmorRatio", kUnitGet<&Ratio>},
    {"Unit.Collide", kUnitGet<&Collide>, kUnitSet<&SetCollide>},
    {"Unit.ID", kUnitGet<&UnitId>},
    {"Unit.Category", kUnitGet<&Category>, kUnitSet<&SetCategory>},
    {"Unit.Radius", kUnitGet<&Radius>},
    {"Unit.CullByCamera", kUnitGet<&Cull>, kUnitSet<&SetCull>},
    {"Unit.IndexInFormation", kUnitGet<&IndexInFormation>},
    {"Scene.GetActiveFormationCount", &SelectedCount},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Formation.CheckUnitExist", &CheckUnitExist},
    {"Unit.CreateStripe", &UnitCreateStripe},
    {"Scene.GetActiveFormationID", &SelectedId},
};

}  // namespace

// The table is built once on the first call and returned by reference.
const script_api::HandlerTable& UnitsApi() {
  static const script_api::HandlerTable table{script_api::Owner::World, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace world
