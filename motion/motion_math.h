// Small numeric rules shared by the interpolators: limits and atan2. The angle wraps
// are math/angle.h.
#pragma once
#include "math/angle.h"
#include "math/vector.h"

namespace motion {

// The modes of the timed movers (TranslationInterpolator, AngleInterpolator).
enum MoveMode : int { kIdle = 0, kLinear = 1, kSpring = 2, kEase = 3, kSteer = 4, kFree = 5 };

// A speed or acceleration limit of this or more means "no limit".
inline constexpr float kNoLimit = 1e10f;
// atan2 that gives 0 when both arguments are 0 (whatever their signs).
float Atan2(float y, float x);
// Per-component division (kept as a division so results match v / d exactly).
inline Vector3 Divide(const Vector3& v, float d) { return {v.x / d, v.y / d, v.z / d}; }
// Scales v to length len if it is not the zero vector.
Vector3 WithLength(const Vector3& v, float len);

}  // namespace motion
