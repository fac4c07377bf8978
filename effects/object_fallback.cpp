#include "effects/object_fallback.h"

#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/stripes.h"
#include "script/script_number.h"
#include "shell/current.h"
#include "shell/report.h"

namespace effects {

namespace {

constexpr const char* kSource = "CObject3DComplexStatus";

using Current = CurrentObject<CBillboardInstance>;

// Modes 1 and 3 place the point in the owner's world, 2 and 3 turn the vector with it.
void ApplyMode(const CBillboardInstance& b, int mode, Vector3& p, Vector3* v) {
  if (!b.owner) return;
  if (mode == 1 || mode == 3) p = TransformCoord(p, b.owner->world);
  if (v && (mode == 2 || mode == 3)) *v = TransformNormal(*v, b.owner->rotation);
}

CBillboardSet* SetOf(const CBillboardInstance& b) {
  return b.type && b.type->group ? b.type->group->set : nullptr;
}

}  // namespace

CBillboardInstance* CurrentAnimationInstance() { return Current::Get(); }
void SetCurrentAnimationInstance(CBillboardInstance* instance) { Current::Set(instance); }
void ForgetAnimationInstance(const CBillboardInstance* instance) { Current::Forget(instance); }

void EmitAnimFromBillboard(const TScriptArg* s, int count) {
  CBillboardInstance* b = Current::Get();
  if (!b || !b->type) return;
  const int index = script::ToInt(s[0].number) - 1;
  const CAnimationDefinition* a = b->type->Animation(index);
  if (!a) {
    report::Warning(kSource, "obj:Cant Create Anim:out of bounds:" + cfg::IntToText(index));
    return;
  }
  CBillboardSet* set = SetOf(*b);
  if (!set || !set->animations || count == 10 || count > 11) return;
  Vector3 p{s[3].number, s[4].number, s[5].number}, v{s[6].number, s[7].number, s[8].number};
  ApplyMode(*b, script::ToInt(s[2].number), p, &v);
  if (count == 11) set->animations->EmitScaled(a, p, v, s[9].number, s[10].number);
  else set->animations->Emit(a, p, v);
}

float CreateStripeFromBillboard(const float* args, int count) {
  const float none = script::HandleToNumber(-1);
  CBillboardInstance* b = Current::Get();
  if (!b || !b->type || count < 1) return none;
  const int index = script::ToInt(args[0]) - 1;
  const CStripeType* t = b->type->StripeType(index);
  if (!t) {
    report::Warning(kSource, "obj:Cant Create Stripe:out of bounds:" + cfg::IntToText(index));
    return none;
  }
  CBillboardSet* set = SetOf(*b);
  if (!set || !set->stripes || (count != 6 && count != 7)) return none;
  Vector3 p{args[3], args[4], args[5]};
  ApplyMode(*b, script::ToInt(args[2]), p, nullptr);
  return script::HandleToNumber(set->stripes->Create(t, p, count == 7 ? args[6] : 1.0f));
}

void PullStripeFromBillboard(const TScriptArg* s, int count) {
  CBillboardInstance* b = Current::Get();
  if (!b || (count != 9 && count != 10)) return;
  CBillboardSet* set = SetOf(*b);
  if (!set || !set->stripes) return;
  Vector3 p{s[3].number, s[4].number, s[5].number}, v{s[6].number, s[7].number, s[8].number};
  ApplyMode(*b, script::ToInt(s[2].number), p, &v);
  set->stripes->Pull(script::NumberToHandle(s[0].number), p, v, count == 10 ? s[9].number : 1.0f);
}

}  // namespace effects
