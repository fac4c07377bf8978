// Object.EmitAnim, Object.CreateStripe and Object.PullStripe for an object without a 3D
// instance: its billboard (the current animation instance) supplies the animations and
// stripe types, and its position record stands in for the part's matrices. The object
// commands call these when there is no current object instance.
#pragma once
#include "script/script.h"

namespace effects {

struct CBillboardInstance;

// Set by the owners (units, weapons, features) while their script runs, when the
// object has no 3D instance; null otherwise.
CBillboardInstance* CurrentAnimationInstance();
void SetCurrentAnimationInstance(CBillboardInstance* instance);
// Clears the reference if it names instance (its owner is going away).
void ForgetAnimationInstance(const CBillboardInstance* instance);

// The commands' arguments as handed to them (slots and count, Object.* signatures):
// EmitAnim (animation from 1, part, mode, px, py, pz, vx, vy, vz [, start, end scale]),
// PullStripe (handle, part, mode, px, py, pz, vx, vy, vz [, width]).
void EmitAnimFromBillboard(const TScriptArg* slots, int count);
void PullStripeFromBillboard(const TScriptArg* slots, int count);
// CreateStripe (stripe type from 1, part, mode, x, y, z [, width]) as a value function:
// the new stripe's handle as a script number, the pattern of -1 when none was made.
float CreateStripeFromBillboard(const float* args, int count);

}  // namespace effects
