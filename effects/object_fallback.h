// Object.EmitAnim, Object.CreateStripe, Object.PullStripe and Object.KillStripe: what
// they do once the animation or stripe type and the frame it is placed in are known
// (shared by the 3D instance's parts and the billboard), and the billboard side for an
// object without a 3D instance: its billboard (the current animation instance) supplies
// the animations and stripe types, and its position record stands in for the part's
// matrices. The object commands call these when there is no current object instance.
#pragma once
#include "math/matrix.h"
#include "script/script.h"

namespace effects {

class CAnimationSet;
class CStripeSet;
struct CAnimationDefinition;
struct CBillboardInstance;
struct CStripeType;

// Set by the owners (units, weapons, features) while their script runs, when the
// object has no 3D instance; null otherwise.
CBillboardInstance* CurrentAnimationInstance();
void SetCurrentAnimationInstance(CBillboardInstance* instance);
// Clears the reference if it names instance (its owner is going away).
void ForgetAnimationInstance(const CBillboardInstance* instance);

// Where a command's point and vector are given: mode 1 places the point with world, 2
// turns the vector with rotation, 3 both, any other mode takes both as world values (so
// does a frame without matrices).
struct EmitFrame {
  const Matrix* world = nullptr;
  const Matrix* rotation = nullptr;
};

// The commands' arguments as handed to them (slots and count, Object.* signatures):
// EmitAnim (animation from 1, part, mode, px, py, pz, vx, vy, vz [, start, end scale]):
// up to nine arguments emit at scale 1, eleven emit scaled, other counts nothing.
void EmitAnimIn(CAnimationSet* set, const CAnimationDefinition& a, const EmitFrame& frame, const TScriptArg* slots,
                int count);
// CreateStripe (stripe type from 1, part, mode, x, y, z [, width]) as a value function:
// six or seven arguments make a stripe; the new handle as a script number, or the
// invalid handle.
float CreateStripeIn(CStripeSet* set, const CStripeType& t, const EmitFrame& frame, const float* args, int count);
// PullStripe (handle, part, mode, px, py, pz, vx, vy, vz [, width]): nine or ten
// arguments pull.
void PullStripeIn(CStripeSet* set, const EmitFrame& frame, const TScriptArg* slots, int count);
// The invalid stripe handle as a script number.
float NoStripe();

void EmitAnimFromBillboard(const TScriptArg* slots, int count);
void PullStripeFromBillboard(const TScriptArg* slots, int count);
float CreateStripeFromBillboard(const float* args, int count);
// The stripe set the current animation instance's stripes live in, or null.
CStripeSet* BillboardStripes();

}  // namespace effects
