// Script numbers used as integers: truncated toward zero, saturated at the int range
// (a plain cast of an out-of-range float is undefined), NaN as 0.
#pragma once
#include <cmath>
#include <limits>

namespace script {
inline int ToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace script
