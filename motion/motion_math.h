// Small numeric rules shared by the interpolators: limits, angle wrapping, atan2.
#pragma once
#include "math/vector.h"

namespace motion {

// A speed or acceleration limit of this or more means "no limit".
inline constexpr float kNoLimit = 1e10f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// Wraps into [-pi, pi); magnitudes beyond 1e10 give 0.
float WrapPi(float v);
// Adds period while v < -half and subtracts it while v > half; |v| > 1e10 is left alone.
float WrapChannel(float v, float period, float half);
// atan2 that gives 0 when both arguments are 0 (whatever their signs).
float Atan2(float y, float x);
// Per-component division (kept as a division so results match v / d exactly).
inline Vector3 Divide(const Vector3& v, float d) { return {v.x / d, v.y / d, v.z / d}; }
// Scales v to length len if it is not the zero vector.
Vector3 WithLength(const Vector3& v, float len);

}  // namespace motion
