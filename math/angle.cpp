#include "math/angle.h"

#include <cmath>

namespace angle {
namespace {

// One step down (or up) by period as a float; where that no longer changes a, the
// remainder, which lands within half a period of 0 and lets the stepping finish.
float Down(float a, float period) {
  float next = a - period;
  return next != a ? next : static_cast<float>(std::remainder(double{a}, double{period}));
}
float Up(float a, float period) {
  float next = a + period;
  return next != a ? next : static_cast<float>(std::remainder(double{a}, double{period}));
}

}  // namespace

float WrapPi(float a) {
  if (a > kWrapLimit || a < -kWrapLimit) return 0.0f;
  while (a >= kPi) a = Down(a, kTwoPi);
  while (a < -kPi) a = Up(a, kTwoPi);
  return a;
}

float WrapChannel(float a, float period, float half) {
  if (!(std::fabs(a) <= kWrapLimit) || !(period > 0.0f) || !(half >= 0.0f)) return a;
  while (a < -half) a = Up(a, period);
  while (a > half) a = Down(a, period);
  return a;
}

}  // namespace angle
