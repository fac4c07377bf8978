/*
 * Advances a VectorInterpolator's current point once per Step call, either by a fixed per-step
 * velocity or by a chase with clamped acceleration and speed; in both modes the point snaps to the
 * target once the counter reaches N.
 */
#include "motion/vector_interpolator.h"

#include "shell/report.h"
#include "motion/motion_math.h"

void VectorInterpolator::StartLinear(const Vector3& from, const Vector3& to, int n) {
  mode = kLinear;
  start = current = from;
  target = to;
  stepCount = n;
  counter = 0;
  // n <= 0 gives zero velocity, and the first Step then snaps to the target.
  velocity = n > 0 ? motion::Divide(to - from, static_cast<float>(n)) : Vector3{};
}

void VectorInterpolator::StartChase(const Vector3& from, const Vector3& to, float g,
                                    float maxV, float maxA, int n) {
  mode = kChase;
  start = current = from;
  target = to;
  gain = g;
  if (maxV <= 0) report::GlobalMessage("\xB2\xE5\xD6\xB5\xC6\xF7\xB5\xC4\xD7\xEE\xB4\xF3\xCB\xD9\xB6\xC8\xD6\xBB\xC4\xDC\xCE\xAA\xD5\xFD");  // 插值器的最大速度只能为正
  maxSpeed = maxV;
  maxAccelerate = maxA <= 0 ? 9999.0f : maxA;
  stepCount = n;
  counter = 0;
}

void VectorInterpolator::Step() {
  if (mode == kLinear) {
    ++counter;
    if (counter >= stepCount) {
      current = target;
      velocity = {};
      // Stops one past N: owners read "counter not above N" as still moving.
      if (counter > stepCount) counter = stepCount + 1;
    } else {
      current += velocity;
    }
  } else if (mode == kChase) {
    ++counter;
    if (counter >= stepCount) {
      current = target;
      if (counter > stepCount) counter = stepCount + 1;
      return;
    }
    Vector3 a = (target - current) * gain - velocity;
    if (Length(a) >= maxAccelerate) a = motion::WithLength(a, maxAccelerate);
    velocity += a;
    if (Length(velocity) > maxSpeed) velocity = motion::WithLength(velocity, maxSpeed);
    // Each moving chase step advances the counter twice, which gives the header's bound of N/2 + 1
    // steps.
    ++counter;
    current += velocity;
  }
}
