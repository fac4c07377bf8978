/*
 * Steps one angle channel through whichever move was started last: linear, spring, ease, steer or
 * free. Each timed Start first shifts the angle toward the target, then resets the counter and
 * stores the step count; Step advances the counter and, once it reaches the step count, wraps the
 * angle into the channel's range and returns to idle. Free moves never end on their own.
 */
#include "motion/angle_interpolator.h"

#include <cstdint>

using motion::kNoLimit;

namespace {
// Limits are symmetric about zero; a limit of kNoLimit or more passes v through.
float Limit(float v, float limit) {
  if (limit >= kNoLimit) return v;
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}
// The integer N*N/2 of an ease move, taken as a float; 0 for moves too short to ease.
float EaseDivisor(int n) { return static_cast<float>(std::int64_t{n} * n / 2); }
}  // namespace

void AngleInterpolator::SetAngle(float value) {
  mode = motion::kIdle;
  speed = 0;
  accelerate = 0;
  angle = angle::WrapChannel(value, wrapPeriod, halfPeriod);
}

// Only the difference to the target is wrapped, and the angle is rebuilt from the target minus
// that difference.
void AngleInterpolator::Approach(float to) { angle = to - angle::WrapPi(to - angle); }

void AngleInterpolator::StartLinear(float to, int n) {
  Approach(to);
  mode = motion::kLinear;
  counter = 0;
  stepCount = n;
  target = to;
  accelerate = 0;
  // Speed is the remaining distance over n, e.g. 1.0 over 4 steps gives 0.25; counters 1 to 3 add
  // it and counter 4 writes the wrapped target. An n of 0 or less gives no speed.
  speed = n > 0 ? (to - angle) / static_cast<float>(n) : 0.0f;
}

void AngleInterpolator::StartSpring(float to, int n) {
  Approach(to);
  mode = motion::kSpring;
  counter = 0;
  target = to;
  speed = 0;
  stepCount = n;
  // Non-positive limits are read as no limit.
  if (maxSpeed <= 0) maxSpeed = kNoLimit;
  if (maxAccelerate <= 0) maxAccelerate = kNoLimit;
}

void AngleInterpolator::StartEase(float to, int n) {
  Approach(to);
  mode = motion::kEase;
  target = to;
  speed = 0;
  start = angle;
  stepCount = n;
  counter = 0;
  float k = EaseDivisor(n);
  // With n = 4 and a distance of 1, the divisor is 8 and the coefficient 0.125: counter 1 gives
  // start + 0.125, counter 2 start + 0.5, counter 3 target - 0.125. An n of 1 has divisor 0 and so
  // coefficient 0.
  easeCoefficient = k != 0 ? (to - angle) / k : 0.0f;
}

void AngleInterpolator::StartSteer(float to, int n) {
  Approach(to);
  mode = motion::kSteer;
  counter = 0;
  stepCount = n;
  target = to;
}

void AngleInterpolator::StartFree(float s) {
  mode = motion::kFree;
  speed = s;
  counter = 0;
}

// stopAtEnd separates steer, which zeroes the speed when time runs out, from spring, which keeps
// it.
void AngleInterpolator::SpringStep(bool stopAtEnd) {
  ++counter;
  if (counter >= stepCount) {
    angle = angle::WrapChannel(angle, wrapPeriod, halfPeriod);
    mode = motion::kIdle;
    if (stopAtEnd) speed = 0;
    return;
  }
  // The acceleration pulls toward the target in proportion to distanceDecay and subtracts the
  // current speed as damping, then both acceleration and speed are limited.
  accelerate = Limit((target - angle) * distanceDecay - speed, maxAccelerate);
  speed = Limit(speed + accelerate, maxSpeed);
  angle += speed;
}

void AngleInterpolator::Step() {
  switch (mode) {
    case motion::kLinear:
      ++counter;
      if (counter >= stepCount) {
        mode = motion::kIdle;
        angle = angle::WrapChannel(target, wrapPeriod, halfPeriod);
      } else {
        angle += speed;
      }
      break;
    case motion::kSpring:
      SpringStep(false);
      break;
    case motion::kEase: {
      ++counter;
      if (counter >= stepCount) {
        mode = motion::kIdle;
        angle = angle::WrapChannel(angle, wrapPeriod, halfPeriod);
        break;
      }
      float c = static_cast<float>(counter);
      float old = angle;
      // stepCount / 2 is integer division, so for odd N the first half is the shorter one.
      if (counter <= stepCount / 2) {
        angle = start + c * c * easeCoefficient;
      } else {
        float r = static_cast<float>(stepCount - counter);
        angle = target - r * r * easeCoefficient;
      }
      float oldSpeed = speed;
      speed = angle - old;
      accelerate = speed - oldSpeed;
      break;
    }
    case motion::kSteer:
      SpringStep(true);
      break;
    case motion::kFree:
      // Free motion loses speedDecay of its speed each step and wraps the angle every step.
      speed = Limit((speed + accelerate) * (1.0f - speedDecay), maxSpeed);
      angle = angle::WrapChannel(angle + speed, wrapPeriod, halfPeriod);
      break;
    default:
      break;
  }
}
