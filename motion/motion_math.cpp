/*
 * Guards two vector helpers against zero input: atan2 of the origin gives 0, zero vectors come
 * back unscaled.
 */
#include "motion/motion_math.h"

#include "math/elementary.h"

namespace motion {

float Atan2(float y, float x) {
  if (y == 0.0f && x == 0.0f) return 0.0f;
  return elem::Atan2(y, x);
}

Vector3 WithLength(const Vector3& v, float len) {
  float n = Length(v);
  if (n == 0.0f) return v;
  return v * (len / n);
}

}  // namespace motion
