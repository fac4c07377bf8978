// The two angle wraps, side by side. Both step by the period and keep a float after
// every step, so a wrapped angle carries the same rounding as the stepping itself.
// Where a float step no longer changes the value (from about 1.3e8 for 2 pi) the
// remainder is taken instead: nothing hangs, and every input the stepping can handle
// gives the stepping's own result.
#pragma once

namespace angle {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
// Magnitudes beyond this are not wrapped.
inline constexpr float kWrapLimit = 1e10f;

// The math functions' wrap (ClampAngle, AngleDifference) and the shorter-way rule of
// timed turns: beyond +-1e10 the result is 0; otherwise 2 pi is subtracted while
// a >= pi and added while a < -pi. Result in [-pi, pi); NaN stays NaN.
float WrapPi(float a);

// A rotation channel's wrap: beyond +-1e10 the angle is kept; otherwise period is added
// while a < -half and subtracted while a > half. Result in [-half, half] (both ends
// kept) for a period of 2 half. A period that is not positive or a negative half
// leaves the angle alone.
float WrapChannel(float a, float period, float half);

}  // namespace angle
