#include "motion/translation_interpolator.h"

#include <cstdint>

using motion::kNoLimit;

void TranslationInterpolator::StartLinear(const Vector3& to, int n) {
  mode = 1;
  target = to;
  stepCount = n;
  counter = 0;
  accelerate = {};
  velocity = n > 0 ? motion::Divide(to - position, static_cast<float>(n)) : Vector3{};
}

void TranslationInterpolator::StartSpring(const Vector3& to, int n) {
  mode = 2;
  target = to;
  stepCount = n;
  counter = 0;
  if (maxSpeed <= 0) maxSpeed = kNoLimit;
  if (maxAccelerate <= 0) maxAccelerate = kNoLimit;
}

void TranslationInterpolator::StartEase(const Vector3& to, int n) {
  mode = 3;
  target = to;
  start = position;
  stepCount = n;
  counter = 0;
  velocity = {};
  float k = static_cast<float>(std::int64_t{n} * n / 2);
  easeCoefficient = k != 0 ? motion::Divide(to - position, k) : Vector3{};
}

void TranslationInterpolator::StartSteer(const Vector3& to, int n) {
  mode = 4;
  target = to;
  stepCount = n;
  counter = 0;
}

void TranslationInterpolator::StartFree(const Vector3& v) {
  mode = 5;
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
    mode = 0;
    return;
  }
  Vector3 a = (target - position) * distanceDecay - velocity;
  if (maxAccelerate < kNoLimit && Length(a) >= maxAccelerate)
    a = motion::WithLength(a, maxAccelerate);
  if (keepAccelerate) accelerate = a;
  velocity += a;
  LimitSpeed();
  position += velocity;
}

void TranslationInterpolator::Step() {
  switch (mode) {
    case 1:
      ++counter;
      if (counter >= stepCount) {
        position = target;
        mode = 0;
      } else {
        position += velocity;
      }
      break;
    case 2:
      SpringStep(true);
      break;
    case 3: {
      ++counter;
      if (counter >= stepCount) {
        mode = 0;
        break;
      }
      float c = static_cast<float>(counter);
      Vector3 old = position;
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
    case 4:
      SpringStep(false);
      break;
    case 5: {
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
