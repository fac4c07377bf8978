/*
 * Advances a TranslationInterpolator's position one step per Step call under its mode: linear adds
 * a fixed velocity, spring and steer accelerate toward the target under a gain and limits, ease
 * follows two parabolas, and free coasts with decay. Each Start call only prepares state, and
 * every mode but free returns to idle once the counter reaches N.
 */
#include "motion/translation_interpolator.h"

#include <cstdint>

using motion::kNoLimit;

void TranslationInterpolator::StartLinear(const Vector3& to, int n) {
  mode = motion::kLinear;
  target = to;
  stepCount = n;
  counter = 0;
  accelerate = {};
  velocity = n > 0 ? motion::Divide(to - position, static_cast<float>(n)) : Vector3{};
}

void TranslationInterpolator::StartSpring(const Vector3& to, int n) {
  mode = motion::kSpring;
  target = to;
  stepCount = n;
  counter = 0;
  // Non-positive limits mean none; LimitSpeed and SpringStep skip the clamp at kNoLimit.
  if (maxSpeed <= 0) maxSpeed = kNoLimit;
  if (maxAccelerate <= 0) maxAccelerate = kNoLimit;
}

void TranslationInterpolator::StartEase(const Vector3& to, int n) {
  mode = motion::kEase;
  target = to;
  start = position;
  stepCount = n;
  counter = 0;
  velocity = {};
  // n * n is formed in 64 bits so a large n cannot overflow int, then halved by integer division:
  // n = 4 gives k = 8, n = 5 gives 12.
  float k = static_cast<float>(std::int64_t{n} * n / 2);
  easeCoefficient = k != 0 ? motion::Divide(to - position, k) : Vector3{};
}

void TranslationInterpolator::StartSteer(const Vector3& to, int n) {
  mode = motion::kSteer;
  target = to;
  stepCount = n;
  counter = 0;
}

void TranslationInterpolator::StartFree(const Vector3& v) {
  mode = motion::kFree;
  velocity = v;
  counter = 0;
}

void TranslationInterpolator::LimitSpeed() {
  if (maxSpeed < kNoLimit && Length(velocity) > maxSpeed)
    velocity = motion::WithLength(velocity, maxSpeed);
}

void TranslationInterpolator::SpringStep(bool keepAccelerate) {
  ++counter;
  if (counter >= stepCount) {
    mode = motion::kIdle;
    return;
  }
  Vector3 a = (target - position) * distanceDecay - velocity;
  if (maxAccelerate < kNoLimit && Length(a) >= maxAccelerate)
    a = motion::WithLength(a, maxAccelerate);
  // Steer passes false, so accelerate keeps whatever it held before.
  if (keepAccelerate) accelerate = a;
  velocity += a;
  LimitSpeed();
  position += velocity;
}

void TranslationInterpolator::Step() {
  switch (mode) {
    case motion::kLinear:
      ++counter;
      if (counter >= stepCount) {
        position = target;
        mode = motion::kIdle;
      } else {
        position += velocity;
      }
      break;
    case motion::kSpring:
      SpringStep(true);
      break;
    case motion::kEase: {
      ++counter;
      if (counter >= stepCount) {
        mode = motion::kIdle;
        break;
      }
      float c = static_cast<float>(counter);
      Vector3 old = position;
      // Example, n = 4 and distance d: step 1 lands at start + d/8, step 2 at the midpoint start +
      // d/2, step 3 at target - d/8, and step 4 ends the move without moving.
      if (counter <= stepCount / 2) {
        position = start + easeCoefficient * (c * c);
      } else {
        float r = static_cast<float>(stepCount - counter);
        position = target - easeCoefficient * (r * r);
      }
      Vector3 oldVelocity = velocity;
      velocity = position - old;
      accelerate = velocity - oldVelocity;
      break;
    }
    case motion::kSteer:
      SpringStep(false);
      break;
    case motion::kFree: {
      // Free never ends by itself: acceleration is added before the decay, and the speed limit
      // comes last.
      velocity += accelerate;
      float keep = 1.0f - speedDecay;
      velocity *= keep;
      scalarSpeed *= keep;
      LimitSpeed();
      position += velocity;
      break;
    }
    default:
      break;
  }
}
