/*
 * Moves one float per Step call, either linearly from start to target over N steps or as a chase
 * whose acceleration and speed are clamped; Set and the Start calls only prepare state.
 */
#include "motion/scalar_interpolator.h"

namespace {
float Clamp(float v, float limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}
}  // namespace

void ScalarInterpolator::Set(float v) {
  value = start = target = v;
  mode = kLinear;
  stepCount = 0;
  counter = 0;
  speed = 0;
}

void ScalarInterpolator::StartLinear(float to, int n) {
  mode = kLinear;
  start = value;
  target = to;
  stepCount = n;
  counter = 0;
  speed = 0;
}

void ScalarInterpolator::StartChase(float to, float g, float maxV, float maxA, int n) {
  mode = kChase;
  start = value;
  target = to;
  gain = g;
  maxSpeed = maxV;
  maxAccelerate = maxA;
  stepCount = n;
  counter = 0;
  speed = 0;
}

void ScalarInterpolator::Step() {
  // The counter stops one past N so a long idle run cannot overflow it.
  if (counter <= stepCount) ++counter;
  if (counter > stepCount) {
    speed = 0;
    return;
  }
  if (stepCount <= 0) return;
  if (mode == kLinear) {
    float old = value;
    // Example: start 0, target 10, N 4 gives 2.5, 5, 7.5, 10 with speed 2.5; the fifth Step zeroes
    // speed.
    value = start + (target - start) * static_cast<float>(counter) / static_cast<float>(stepCount);
    speed = value - old;
  } else if (mode == kChase) {
    // Example: target 10, value 0, speed 0, gain 0.5, limits 2 and 3: a = min(5, 2) = 2, speed 2,
    // value 2.
    float a = Clamp((target - value) * gain - speed, maxAccelerate);
    speed = Clamp(speed + a, maxSpeed);
    value += speed;
  }
}
