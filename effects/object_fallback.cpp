/*
 * Carries out the object effect commands against a given animation or stripe set and an EmitFrame,
 * and serves objects without a 3D instance through the current billboard. The billboard functions
 * take the current instance and pick the animation or stripe type by the script's 1-based index
 * through the type's generation-checked accessors. They use the owner's world and rotation
 * matrices as the frame, then hand off to EmitAnimIn, CreateStripeIn or PullStripeIn.
 */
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

void Place(const EmitFrame& f, int mode, Vector3& p, Vector3* v) {
  // Modes 1 and 3 move the point by the full world matrix; modes 2 and 3 turn the vector by
  // rotation only, without translation. A missing matrix leaves the value in world terms.
  if (f.world && (mode == 1 || mode == 3)) p = TransformCoord(p, *f.world);
  if (v && f.rotation && (mode == 2 || mode == 3)) *v = TransformNormal(*v, *f.rotation);
}

CBillboardSet* SetOf(const CBillboardInstance& b) {
  return b.type && b.type->group ? b.type->group->set : nullptr;
}

EmitFrame FrameOf(const CBillboardInstance& b) {
  // Without an owner the frame has no matrices, so every mode treats the arguments as world
  // values.
  if (!b.owner) return {};
  return {&b.owner->world, &b.owner->rotation};
}

}  // namespace

CBillboardInstance* CurrentAnimationInstance() { return Current::Get(); }
void SetCurrentAnimationInstance(CBillboardInstance* instance) { Current::Set(instance); }
void ForgetAnimationInstance(const CBillboardInstance* instance) { Current::Forget(instance); }

float NoStripe() { return script::HandleToNumber(-1); }

void EmitAnimIn(CAnimationSet* set, const CAnimationDefinition& a, const EmitFrame& f, const TScriptArg* s,
                int count) {
  // Ten arguments, or more than eleven, emit nothing; eleven read the start and end scales from
  // slots 9 and 10.
  if (!set || count == 10 || count > 11) return;
  Vector3 p{s[3].number, s[4].number, s[5].number}, v{s[6].number, s[7].number, s[8].number};
  Place(f, script::ToInt(s[2].number), p, &v);
  if (count == 11) set->EmitScaled(&a, p, v, s[9].number, s[10].number);
  else set->Emit(&a, p, v);
}

float CreateStripeIn(CStripeSet* set, const CStripeType& t, const EmitFrame& f, const float* args, int count) {
  if (!set || (count != 6 && count != 7)) return NoStripe();
  Vector3 p{args[3], args[4], args[5]};
  Place(f, script::ToInt(args[2]), p, nullptr);
  // The width is 1 when the seventh argument is left out.
  return script::HandleToNumber(set->Create(&t, p, count == 7 ? args[6] : 1.0f));
}

void PullStripeIn(CStripeSet* set, const EmitFrame& f, const TScriptArg* s, int count) {
  if (!set || (count != 9 && count != 10)) return;
  Vector3 p{s[3].number, s[4].number, s[5].number}, v{s[6].number, s[7].number, s[8].number};
  Place(f, script::ToInt(s[2].number), p, &v);
  // The handle in slot 0 is turned back from its script number before the pull.
  set->Pull(script::NumberToHandle(s[0].number), p, v, count == 10 ? s[9].number : 1.0f);
}

void EmitAnimFromBillboard(const TScriptArg* s, int count) {
  CBillboardInstance* b = Current::Get();
  if (!b || !b->type) return;
  // Scripts count from 1, so animation 1 is entry 0; the warning shows this 0-based index.
  const int index = script::ToInt(s[0].number) - 1;
  const CAnimationDefinition* a = b->type->Animation(index);
  if (!a) {
    report::Warning(kSource, "obj:Cant Create Anim:out of bounds:" + cfg::IntToText(index));
    return;
  }
  CBillboardSet* set = SetOf(*b);
  // Emits into the animation set tied to the billboard's own set, not into the bound scene set.
  EmitAnimIn(set ? set->animations : nullptr, *a, FrameOf(*b), s, count);
}

float CreateStripeFromBillboard(const float* args, int count) {
  CBillboardInstance* b = Current::Get();
  if (!b || !b->type || count < 1) return NoStripe();
  const int index = script::ToInt(args[0]) - 1;
  const CStripeType* t = b->type->StripeType(index);
  if (!t) {
    report::Warning(kSource, "obj:Cant Create Stripe:out of bounds:" + cfg::IntToText(index));
    return NoStripe();
  }
  return CreateStripeIn(BillboardStripes(), *t, FrameOf(*b), args, count);
}

void PullStripeFromBillboard(const TScriptArg* s, int count) {
  CBillboardInstance* b = Current::Get();
  if (b) PullStripeIn(BillboardStripes(), FrameOf(*b), s, count);
}

CStripeSet* BillboardStripes() {
  CBillboardInstance* b = Current::Get();
  CBillboardSet* set = b ? SetOf(*b) : nullptr;
  return set ? set->stripes : nullptr;
}

}  // namespace effects
