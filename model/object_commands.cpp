/*
 * Script commands and functions acting on the current object instance and its parts. Each one
 * first fetches the current instance and does nothing, or gives 0 or -1, when there is none. A
 * part is chosen by number, by name through FindPart, or through the instance's selected part. The
 * move and rotate commands drive a part's translation and angle interpolators by a mode number.
 * The map commands write their results to expr::results, and the remaining commands edit the
 * part's visibility, lock, material or the instance's shader constants directly.
 */
#include "model/object_commands.h"

#include "model/object_instance.h"
#include "script/expr/variables.h"
#include "script/script_number.h"
#include "shell/report.h"

namespace model::commands {
namespace {

using script::ToInt;

CObject3DComplexStatus* Current() { return CurrentObjectInstance::Get(); }

// Part index written as a number: rounded in the move and rotate commands, truncated
// everywhere else.
int Rounded(float v) { return ToInt(v + 0.5f); }

// A text argument names the part; a number gives its index.
int PartOf(const CObject3DComplexStatus& o, const TScriptArg& a) {
  // A number argument is truncated by ToInt, unlike the rounded index of the move and rotate
  // commands.
  if (a.kind == TScriptArg::kText || a.kind == TScriptArg::kLocalText) return o.FindPart(a.text);
  return ToInt(a.number);
}

void Warn(const std::string& text) { report::Warning(CObject3DComplexStatus::kClassName, text); }

void MoveTo(CPartState& p, int mode, const Vector3& to, const TScriptArg* s) {
  TranslationInterpolator& t = p.motion.translation;
  int n = ToInt(s[5].number);
  // Mode 0 places the part at once and clears its velocity. Mode 1 moves linearly over n = s[5]
  // steps, and mode 2 springs with decay, speed and acceleration from s[6..8]. Any other mode is
  // ignored here.
  switch (mode) {
    case 0:
      t.position = to;
      t.mode = 0;
      t.velocity = {};
      break;
    case 1: t.StartLinear(to, n); break;
    case 2:
      t.distanceDecay = s[6].number;
      t.maxSpeed = s[7].number;
      t.maxAccelerate = s[8].number;
      t.StartSpring(to, n);
      break;
    default: break;
  }
}

void Rotate(int axis, TScriptArg* s) {
  CObject3DComplexStatus* o = Current();
  CPartState* p = o ? o->Part(Rounded(s[0].number)) : nullptr;
  if (!p) return;
  // Axis 0 is x, 1 is y and anything else is z.
  AngleInterpolator& a = axis == 0 ? p->motion.rotationX : axis == 1 ? p->motion.rotationY : p->motion.rotationZ;
  float angle = s[2].number;
  int n = ToInt(s[3].number);
  // Modes 0, 1 and 2 act as in MoveTo, with n from s[3] and spring settings from s[4..6]. Mode 5
  // starts free motion and resets the counter. Mode 7 calls SetAngle with the current angle. Other
  // modes do nothing.
  switch (ToInt(s[1].number)) {
    case 0: a.SetAngle(angle); break;
    case 1: a.StartLinear(angle, n); break;
    case 2:
      a.distanceDecay = s[4].number;
      a.maxSpeed = s[5].number;
      a.maxAccelerate = s[6].number;
      a.StartSpring(angle, n);
      break;
    case 5:
      a.StartFree(angle);
      a.counter = 0;
      break;
    case 7: a.SetAngle(a.angle); break;
    default: break;
  }
}

template <typename F>
void EachPart(TScriptArg* s, int count, F f) {
  CObject3DComplexStatus* o = Current();
  if (!o) return;
  // At most kMaxCommandArgs arguments are read, and arguments that name no part are skipped
  // silently.
  for (int i = 0; i < count && i < kMaxCommandArgs; ++i)
    if (CPartState* p = o->Part(PartOf(*o, s[i]))) f(*p);
}

template <typename F>
void EachIndex(TScriptArg* s, int count, F f) {
  CObject3DComplexStatus* o = Current();
  if (!o) return;
  // Unlike EachPart, every argument is read as a number, so a text argument does not look up a
  // part by name.
  for (int i = 0; i < count && i < kMaxCommandArgs; ++i)
    if (CPartState* p = o->Part(ToInt(s[i].number))) f(*p);
}

// The material commands warn about a part that does not exist.
CPartState* MaterialPart(TScriptArg* s) {
  CObject3DComplexStatus* o = Current();
  if (!o) return nullptr;
  int i = ToInt(s[0].number);
  CPartState* p = o->Part(i);
  // Only the material commands and the map and part-value functions warn; the other commands skip
  // a bad part silently.
  if (!p) Warn("obj:Cant Change Material:part index out of bounds:" + std::to_string(i));
  return p;
}

// Arguments 1 to 4 are the colour components passed to FromScript.
Color4 ScriptColor(const TScriptArg* s) { return FromScript(s[1].number, s[2].number, s[3].number, s[4].number); }

void Map(TScriptArg* s, bool position) {
  CObject3DComplexStatus* o = Current();
  if (!o) return;
  int i = ToInt(s[0].number);
  CPartState* p = o->Part(i);
  if (!p) {
    Warn(std::string(position ? "obj:Cant Map pos vector:part index out of bounds:"
                              : "obj:Cant Map speed vector:part index out of bounds:") +
         std::to_string(i));
    return;
  }
  Vector3 v{s[1].number, s[2].number, s[3].number};
  // A position goes through the part's full world matrix, while a speed uses only its world
  // rotation, so translation does not affect it.
  Vector3 r = position ? TransformCoord(v, p->world) : TransformNormal(v, p->worldRotation);
  expr::results[0] = r.x;
  expr::results[1] = r.y;
  expr::results[2] = r.z;
}

// The six part functions warn about a bad part and give 0.
template <typename F>
float PartValue(const float* a, int count, F f) {
  CObject3DComplexStatus* o = Current();
  // No argument gives 0 without a warning.
  if (!o || count < 1) return 0.0f;
  int i = ToInt(a[0]);
  CPartState* p = o->Part(i);
  if (!p) {
    Warn("obj:Cant Get Part Value:part index out of bounds:" + std::to_string(i));
    return 0.0f;
  }
  return f(p->motion);
}

template <typename F>
float ReadSelected(F f) {
  CObject3DComplexStatus* o = Current();
  // Reads the selected part's translation position and gives 0 when no part is selected.
  return o && o->selectedPart ? f(o->selectedPart->motion.translation.position) : 0.0f;
}

template <typename F>
void WriteSelected(F f) {
  CObject3DComplexStatus* o = Current();
  if (o && o->selectedPart) f(o->selectedPart->motion.translation.position);
}

}  // namespace

void Move(TScriptArg* s, int) {
  CObject3DComplexStatus* o = Current();
  CPartState* p = o ? o->Part(Rounded(s[0].number)) : nullptr;
  if (!p) return;
  int mode = ToInt(s[1].number);
  Vector3 v{s[2].number, s[3].number, s[4].number};
  TranslationInterpolator& t = p->motion.translation;
  // Mode 5 starts free motion with v. Mode 7 clears velocity and mode and keeps the position. Any
  // other mode goes to MoveTo with v as the target.
  if (mode == 5) {
    t.StartFree(v);
  } else if (mode == 7) {
    t.velocity = {};
    t.mode = 0;
  } else {
    MoveTo(*p, mode, v, s);
  }
}

void MoveDelta(TScriptArg* s, int) {
  CObject3DComplexStatus* o = Current();
  CPartState* p = o ? o->Part(Rounded(s[0].number)) : nullptr;
  if (!p) return;
  // The target is relative to the current position: (1,2,3) plus (0,0,5) moves toward (1,2,8).
  // Modes 5 and 7 fall through to MoveTo, which ignores them.
  Vector3 to = p->motion.translation.position + Vector3{s[2].number, s[3].number, s[4].number};
  MoveTo(*p, ToInt(s[1].number), to, s);
}

void RotateAroundX(TScriptArg* s, int) { Rotate(0, s); }
void RotateAroundY(TScriptArg* s, int) { Rotate(1, s); }
void RotateAroundZ(TScriptArg* s, int) { Rotate(2, s); }

void Show(TScriptArg* s, int count) { EachPart(s, count, [](CPartState& p) { p.visible = true; }); }
void Hide(TScriptArg* s, int count) { EachPart(s, count, [](CPartState& p) { p.visible = false; }); }

void SelectPart(TScriptArg* s, int) {
  // A name or number that matches no part sets selectedPart to null, which clears the selection.
  if (CObject3DComplexStatus* o = Current()) o->selectedPart = o->Part(PartOf(*o, s[0]));
}

void GetPartIndex(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = Current();
  if (!o) {
    expr::results[0] = -1;
    return;
  }
  for (int i = 0; i < count && i < kMaxCommandArgs; ++i) {
    bool text = s[i].kind == TScriptArg::kText || s[i].kind == TScriptArg::kLocalText;
    // Only text arguments are looked up; number arguments give -1.
    expr::results[i] = text ? static_cast<float>(o->FindPart(s[i].text)) : -1.0f;
  }
}

void MapPartPositionToGlobal(TScriptArg* s, int) { Map(s, true); }
void MapPartSpeedToGlobal(TScriptArg* s, int) { Map(s, false); }

void SwitchPosture(TScriptArg* s, int) {
  if (CObject3DComplexStatus* o = Current())
    o->SwitchPosture(ToInt(s[0].number), ToInt(s[1].number), ToInt(s[2].number));
}

void ChangePartAmbient(TScriptArg* s, int) {
  if (CPartState* p = MaterialPart(s)) p->material.ambient = ScriptColor(s);
}
void ChangePartDiffuse(TScriptArg* s, int) {
  if (CPartState* p = MaterialPart(s)) p->material.diffuse = ScriptColor(s);
}
void ChangePartSpecular(TScriptArg* s, int) {
  if (CPartState* p = MaterialPart(s)) p->material.specular = ScriptColor(s);
}
void ChangePartEmmisive(TScriptArg* s, int) {
  if (CPartState* p = MaterialPart(s)) p->material.emissive = ScriptColor(s);
}
void ChangePartSpecularPower(TScriptArg* s, int) {
  // The power is taken from argument 1 as a plain number, not as a colour.
  if (CPartState* p = MaterialPart(s)) p->material.power = s[1].number;
}

void LockPart(TScriptArg* s, int count) { EachIndex(s, count, [](CPartState& p) { p.locked = true; }); }
void UnlockPart(TScriptArg* s, int count) { EachIndex(s, count, [](CPartState& p) { p.locked = false; }); }

void GetShaderConstantsID(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = Current();
  if (!o) return;
  for (int i = 0; i < count && i < kMaxCommandArgs; ++i)
    expr::results[i] = o->type ? static_cast<float>(o->type->shader.FindUserConstant(s[i].text)) : -1.0f;
}

void SetShaderConstant(TScriptArg* s, int) {
  CObject3DComplexStatus* o = Current();
  if (!o) return;
  int h = ToInt(s[0].number);
  // A handle outside the instance's constant list is ignored without a warning.
  if (h >= 0 && h < static_cast<int>(o->shaderConstants.size())) o->shaderConstants[h].value = s[1].number;
}

// These functions read a part's current position or angle through PartValue, taking the part index
// from the first argument.
float GetPartPosX(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.translation.position.x; }); }
float GetPartPosY(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.translation.position.y; }); }
float GetPartPosZ(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.translation.position.z; }); }
float GetPartRotX(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.rotationX.angle; }); }
float GetPartRotY(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.rotationY.angle; }); }
float GetPartRotZ(const float* a, int n) { return PartValue(a, n, [](PositionRecord& m) { return m.rotationZ.angle; }); }

float PartPosX() { return ReadSelected([](Vector3& p) { return p.x; }); }
float PartPosY() { return ReadSelected([](Vector3& p) { return p.y; }); }
float PartPosZ() { return ReadSelected([](Vector3& p) { return p.z; }); }
// The setters write the position directly and leave the interpolator's mode and velocity
// unchanged.
void SetPartPosX(float v) { WriteSelected([v](Vector3& p) { p.x = v; }); }
void SetPartPosY(float v) { WriteSelected([v](Vector3& p) { p.y = v; }); }
void SetPartPosZ(float v) { WriteSelected([v](Vector3& p) { p.z = v; }); }

}  // namespace model::commands
