// The effect commands every world object has (*.EmitAnim, *.PlaySound, *.CreateStripe,
// *.PullStripe), written once: the owner hands in its type's lists, its matrices and the
// text of its animation message. Modes: 1 places the point by the display matrix, 2
// turns the velocity or direction by the rotation matrix, 3 both, others neither.
// Numbers out of a list send a message over the debug link and create nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "math/matrix.h"
#include "script/script.h"

namespace world {

struct EmitOwner {
  const std::vector<std::string>* animations = nullptr;  // scene animation names, from 1
  const std::vector<std::string>* sounds = nullptr;      // sound names, from 1
  const std::vector<std::string>* stripes = nullptr;     // stripe type names, from 1
  const Matrix* display = nullptr;                       // points (modes 1, 3)
  const Matrix* rotation = nullptr;                      // vectors (modes 2, 3)
  std::string_view animOutOfBounds;  // e.g. "scrUnit:Cant Create Anim:out of bounds:"
};

// Modes 1 and 3 move p by the display matrix; 2 and 3 turn v (if given) by the rotation.
void ApplyEmitMode(const EmitOwner& owner, int mode, Vector3& p, Vector3* v);

// (index from 1, mode, x, y, z, vx, vy, vz [, start scale, end scale]): at most eight
// arguments a plain emit, exactly ten a scaled one, otherwise nothing.
void EmitAnim(const EmitOwner& owner, const TScriptArg* slots, int count);
// (index from 1, volume 0..1).
void PlaySound(const EmitOwner& owner, const TScriptArg* slots, int count);
// (index from 1, mode, x, y, z [, width]) as a value function: the stripe handle as a
// script number, the pattern of -1 when none was made (five or six arguments only).
float CreateStripe(const EmitOwner& owner, const float* args, int count);
// (handle, mode, x, y, z, vx, vy, vz [, width]): eight or nine arguments only.
void PullStripe(const EmitOwner& owner, const TScriptArg* slots, int count);

}  // namespace world
