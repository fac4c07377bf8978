// Script numbers used as integers: truncated toward zero, saturated at the int range
// (a plain cast of an out-of-range float is undefined), NaN as 0.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace script {
inline int ToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Opaque handles (IDs, stripe handles) travel through script numbers with their 32-bit
// pattern unchanged.
inline float HandleToNumber(std::int32_t handle) { return std::bit_cast<float>(handle); }
inline std::int32_t NumberToHandle(float number) { return std::bit_cast<std::int32_t>(number); }
}  // namespace script
