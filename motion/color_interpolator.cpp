/*
 * Fades a colour one step at a time, either by a fixed linear increment or by closing a fraction
 * of the remaining distance. Each Start sets the mode and resets the counter, and Step writes the
 * exact target once the counter reaches N.
 */
#include "motion/color_interpolator.h"

namespace {
Color4 StepOf(const Color4& from, const Color4& to, int n) {
  // With n of 0 or less the step is zero, and the first Step writes the target because the counter
  // already meets N.
  if (n <= 0) return {};
  float d = static_cast<float>(n);
  return {(to.r - from.r) / d, (to.g - from.g) / d, (to.b - from.b) / d, (to.a - from.a) / d};
}
}  // namespace

void ColorInterpolator::StartLinear(const Color4& from, const Color4& to, int n) {
  current = start = from;
  target = to;
  stepCount = n;
  step = StepOf(from, to, n);
  mode = kLinear;
  counter = 0;
}

void ColorInterpolator::StartLinearFromCurrent(const Color4& to, int n) {
  start = current;
  target = to;
  stepCount = n;
  mode = kLinear;
  counter = 0;
  if (n > 0) {
    step = StepOf(start, to, n);
  } else {
    // An n of 0 or less jumps to the target at once and leaves the old step unchanged.
    current = to;
  }
}

void ColorInterpolator::StartExponential(const Color4& from, const Color4& to, float f, int n) {
  current = start = from;
  target = to;
  factor = f;
  stepCount = n;
  mode = kExponential;
  counter = 0;
}

void ColorInterpolator::Set(const Color4& v) {
  current = start = target = v;
  mode = kLinear;
  stepCount = 0;
  counter = 0;
}

void ColorInterpolator::Step() {
  if (mode != kLinear && mode != kExponential) return;
  // With N = 4, counters 1 to 3 add the increment and counter 4 writes the target.
  if (counter <= stepCount) ++counter;  // saturates one past N
  if (counter >= stepCount) {
    current = target;
    return;
  }
  if (mode == kLinear) {
    current.r += step.r;
    current.g += step.g;
    current.b += step.b;
    current.a += step.a;
  } else {
    current.r += (target.r - current.r) * factor;
    current.g += (target.g - current.g) * factor;
    current.b += (target.b - current.b) * factor;
    current.a += (target.a - current.a) * factor;
  }
}
