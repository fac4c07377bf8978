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

constexpr std::string_view kSource = CObject3DComplexStatus::kClassName;

// The part a stripe command names, or null after the warning.
CPartState* StripePart(CObject3DComplexStatus& o, int index) {
  CPartState* p = o.Part(index);
  if (!p) report::Warning(kSource, "obj:Cant Create Stripe: part index out of bounds:" + std::to_string(index));
  return p;
}

effects::EmitFrame FrameOf(const CPartState& p) { return {&p.world, &p.worldRotation}; }

// A value function's argument i, 0 past the arguments written.
float FunctionArg(const float* a, int count, int i) { return i < count ? a[i] : 0.0f; }

}  // namespace

void EmitAnim(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::EmitAnimFromBillboard(s, count);
  const int part = ToInt(s[1].number);
  CPartState* p = o->Part(part);
  if (!p) return report::Warning(kSource, "obj:Cant Create Anim:part index out of bounds:" + std::to_string(part));
  if (!o->type) return;
  const int index = ToInt(s[0].number) - 1;
  const effects::CAnimationDefinition* a = o->type->Animation(index);
  if (!a) return report::Warning(kSource, "obj:Cant Create Anim:out of bounds:" + std::to_string(index));
  effects::EmitAnimIn(o->type->animationSet, *a, FrameOf(*p), s, count);
}

float CreateStripe(const float* a, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::CreateStripeFromBillboard(a, count);
  CPartState* p = StripePart(*o, ToInt(FunctionArg(a, count, 1)));
  if (!p || !o->type) return effects::NoStripe();
  const int index = ToInt(FunctionArg(a, count, 0)) - 1;
  const effects::CStripeType* t = o->type->StripeType(index);
  if (!t) {
    report::Warning(kSource, "obj:Cant Create Stripe:out of bounds:" + std::to_string(index));
    return effects::NoStripe();
  }
  return effects::CreateStripeIn(o->type->stripeSet, *t, FrameOf(*p), a, count);
}

void PullStripe(TScriptArg* s, int count) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  if (!o) return effects::PullStripeFromBillboard(s, count);
  CPartState* p = StripePart(*o, ToInt(s[1].number));
  if (p && o->type) effects::PullStripeIn(o->type->stripeSet, FrameOf(*p), s, count);
}

// Ends the stripe at the next step instead of waiting for its idle time.
void KillStripe(TScriptArg* s, int) {
  CObject3DComplexStatus* o = CurrentObjectInstance::Get();
  effects::CStripeSet* set = o ? (o->type ? o->type->stripeSet : nullptr) : effects::BillboardStripes();
  if (set) set->Kill(script::NumberToHandle(s[0].number));
}

}  // namespace model::commands
