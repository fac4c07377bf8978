/*
 * Each command picks a name from one of the owner's 1-based lists and looks it up in the bound
 * effect or sound set. It then adjusts the point and direction by the emit mode and emits, plays
 * or creates. A missing set or unknown name yields nothing silently; only an index outside the
 * list sends a link message.
 */
#include "world/emit_commands.h"

#include "audio/sound_system.h"
#include "data/config_file.h"
#include "effects/animation.h"
#include "effects/stripes.h"
#include "script/script_number.h"
#include "shell/report.h"
#include "world/binding.h"

namespace world {

namespace {

// Entry n (from 1) of a list, or null with the message prefix + shown.
const std::string* Pick(const std::vector<std::string>* list, int n, std::string_view prefix, int shown) {
  // Both n=0 and n greater than the list size are reported; each caller chooses whether the
  // message shows n or n-1.
  if (list && n >= 1 && n <= static_cast<int>(list->size())) return &(*list)[n - 1];
  report::LinkMessage(std::string(prefix) + cfg::IntToText(shown));
  return nullptr;
}

// Reads three consecutive slots: first=2 gives x, y, z from slots 2, 3 and 4.
Vector3 SlotPoint(const TScriptArg* s, int first) { return {s[first].number, s[first + 1].number, s[first + 2].number}; }

}  // namespace

void ApplyEmitMode(const EmitOwner& owner, int mode, Vector3& p, Vector3* v) {
  // A mode that asks for a matrix the owner lacks leaves that value unchanged.
  if ((mode == 1 || mode == 3) && owner.display) p = TransformCoord(p, *owner.display);
  if (v && (mode == 2 || mode == 3) && owner.rotation) *v = TransformNormal(*v, *owner.rotation);
}

void EmitAnim(const EmitOwner& owner, const TScriptArg* s, int count) {
  const int n = script::ToInt(s[0].number);
  // The message shows a 0-based index, so n=0 shows -1.
  const std::string* name = Pick(owner.animations, n, owner.animOutOfBounds, n - 1);
  // Pick runs before the count test, so a bad index is reported even when the argument count would
  // reject the call.
  if (!name || count == 9 || count > 10) return;
  effects::CAnimationSet* set = Bound().animations;
  const effects::CAnimationDefinition* a = set ? set->Find(*name) : nullptr;
  if (!a) return;
  Vector3 p = SlotPoint(s, 2), v = SlotPoint(s, 5);
  ApplyEmitMode(owner, script::ToInt(s[1].number), p, &v);
  // With exactly ten arguments, slots 8 and 9 are the start and end scale.
  if (count == 10) set->EmitScaled(a, p, v, s[8].number, s[9].number);
  else set->Emit(a, p, v);
}

void PlaySound(const EmitOwner& owner, const TScriptArg* s, int) {
  const int n = script::ToInt(s[0].number);
  // Unlike the animation message, this one shows n itself.
  const std::string* name = Pick(owner.sounds, n, "Cant Play Sound:out of bounds:", n);
  audio::CSoundSystem* sounds = Bound().sounds;
  if (name && sounds) sounds->Play(sounds->Find(*name), s[1].number);
}

float CreateStripe(const EmitOwner& owner, const float* args, int count) {
  // The value returned whenever no stripe is made.
  const float none = script::HandleToNumber(-1);
  if (count < 1) return none;
  const int n = script::ToInt(args[0]);
  const std::string* name = Pick(owner.stripes, n, "obj:Cant Create Stripe:out of bounds:", n - 1);
  effects::CStripeSet* set = Bound().stripes;
  if (!name || !set || (count != 5 && count != 6)) return none;
  const effects::CStripeType* type = set->Find(*name);
  if (!type) return none;
  Vector3 p{args[2], args[3], args[4]};
  ApplyEmitMode(owner, script::ToInt(args[1]), p, nullptr);
  // With five arguments the width is 1.
  return script::HandleToNumber(set->Create(type, p, count == 6 ? args[5] : 1.0f));
}

void PullStripe(const EmitOwner& owner, const TScriptArg* s, int count) {
  effects::CStripeSet* set = Bound().stripes;
  if (!set || (count != 8 && count != 9)) return;
  Vector3 p = SlotPoint(s, 2), v = SlotPoint(s, 5);
  ApplyEmitMode(owner, script::ToInt(s[1].number), p, &v);
  // The handle arrives as a script number and is converted back; with eight arguments the width is
  // 1.
  set->Pull(script::NumberToHandle(s[0].number), p, v, count == 9 ? s[8].number : 1.0f);
}

}  // namespace world
