// Object.EmitAnim, Object.CreateStripe, Object.PullStripe and Object.KillStripe: from a
// part of the current object instance, or from the current animation instance when
// there is none. The part index is truncated here (the move commands round it).
#include "effects/object_fallback.h"
#include "effects/stripes.h"
#include "model/object_commands.h"
#include "model/object_instance.h"
#include "script/script_number.h"
#include "shell/report.h"

namespace model::commands {
namespace {

using script::ToInt;

void Warn(const std::string& text) { report::Warning(CObject3DComplexStatus::kClassName, text); }

// The part a command names, or null after the warning prefix + index.
CPartState* EmitPart(CObject3DComplexStatus& o, int index, const char* prefix) {
  CPartState* p = o.Part(index);
  if (!p) Warn(prefix + std::to_string(index));
  return p;
}

effects::EmitFrame FrameOf(const CPartState& p) { return {&p.world, &p.worldRotation}; }

// A value function's argument i, 0 past the arguments written.
float FunctionArg(const float* a, int count, int i) { return i < count ? a[i] : 0.0f; }

}  // namespace

void EmitAnim(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::EmitAnimFromBillboard(s, count);
  CPartState* p = EmitPart(*o, ToInt(s[1].number), "obj:Cant Create Anim:part index out of bounds:");
  if (!p || !o->type) return;
  const int index = ToInt(s[0].number) - 1;
  const effects::CAnimationDefinition* a = o->type->Animation(index);
  if (!a) return Warn("obj:Cant Create Anim:out of bounds:" + std::to_string(index));
  effects::EmitAnimIn(o->type->animationSet, *a, FrameOf(*p), s, count);
}

float CreateStripe(const float* a, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::CreateStripeFromBillboard(a, count);
  CPartState* p =
      EmitPart(*o, ToInt(FunctionArg(a, count, 1)), "obj:Cant Create Stripe: part index out of bounds:");
  if (!p || !o->type) return effects::NoStripe();
  const int index = ToInt(FunctionArg(a, count, 0)) - 1;
  const effects::CStripeType* t = o->type->StripeType(index);
  if (!t) {
    Warn("obj:Cant Create Stripe:out of bounds:" + std::to_string(index));
    return effects::NoStripe();
  }
  return effects::CreateStripeIn(o->type->stripeSet, *t, FrameOf(*p), a, count);
}

void PullStripe(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::PullStripeFromBillboard(s, count);
  CPartState* p = EmitPart(*o, ToInt(s[1].number), "obj:Cant Create Stripe: part index out of bounds:");
  if (p && o->type) effects::PullStripeIn(o->type->stripeSet, FrameOf(*p), s, count);
}

// Ends the stripe at the next step instead of waiting for its idle time.
void KillStripe(TScriptArg* s, int) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  effects::CStripeSet* set = o ? (o->type ? o->type->stripeSet : nullptr) : effects::BillboardStripes();
  if (set) set->Kill(script::NumberToHandle(s[0].number));
}

}  // namespace model::commands
