#include "motion/motion_math.h"

#include <cmath>

namespace motion {

namespace {
// Beyond this many periods the subtract loop would run long (or, past ~1e9, never end,
// since 2*pi falls below the float spacing): reduce with fmod first.
constexpr float kLoopLimit = 64.0f * kTwoPi;

float Reduce(float v, float period) {
  if (std::fabs(v) > kLoopLimit) v = static_cast<float>(std::fmod(double(v), double(period)));
  return v;
}
}  // namespace

float WrapPi(float v) {
  if (!(std::fabs(v) <= 1e10f)) return 0.0f;  // also NaN
  v = Reduce(v, kTwoPi);
  while (v >= kPi) v -= kTwoPi;
  while (v < -kPi) v += kTwoPi;
  return v;
}

float WrapChannel(float v, float period, float half) {
  if (!(std::fabs(v) <= 1e10f) || !(period > 0.0f)) return v;
  if (std::fabs(v) > 64.0f * period) v = static_cast<float>(std::fmod(double(v), double(period)));
  while (v < -half) v += period;
  while (v > half) v -= period;
  return v;
}

float Atan2(float y, float x) {
  if (y == 0.0f && x == 0.0f) return 0.0f;
  return std::atan2(y, x);
}

Vector3 WithLength(const Vector3& v, float len) {
  float n = Length(v);
  if (n == 0.0f) return v;
  return v * (len / n);
}

}  // namespace motion
