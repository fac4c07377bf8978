// The functions of the standard operators. Inline so the evaluation steps can be
// specialised on them. All in float; sin, cos, tan and ^ are the engine's own, so that
// scripts compute the same bits on every system.
#pragma once
#include <cmath>
#include <limits>

#include "math/elementary.h"

namespace expr::op {

inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Mul(float a, float b) { return a * b; }
inline float Div(float a, float b) { return a / b; }
inline float Pow(float a, float b) { return elem::Pow(a, b); }
inline float Eq(float a, float b) { return a == b ? 1.0f : 0.0f; }
inline float Ne(float a, float b) { return a == b ? 0.0f : 1.0f; }
inline float Lt(float a, float b) { return a < b ? 1.0f : 0.0f; }
inline float Gt(float a, float b) { return a > b ? 1.0f : 0.0f; }
inline float Le(float a, float b) { return a <= b ? 1.0f : 0.0f; }
inline float Ge(float a, float b) { return a >= b ? 1.0f : 0.0f; }
inline float And(float a, float b) { return a != 0.0f && b != 0.0f ? 1.0f : 0.0f; }
inline float Or(float a, float b) { return a != 0.0f || b != 0.0f ? 1.0f : 0.0f; }
inline float Not(float a, float) { return a == 0.0f ? 1.0f : 0.0f; }
inline float Neg(float a, float) { return -a; }
inline float Abs(float a, float) { return std::fabs(a); }
inline float Sin(float a, float) { return elem::Sin(a); }
inline float Cos(float a, float) { return elem::Cos(a); }
inline float Tan(float a, float) { return elem::Tan(a); }
// A negative number gives the NaN the x86 instruction gives (sign set) on every system: a
// C library's sqrt may give +NaN instead, and scripts print the sign ("-nan").
inline float Sqrt(float a, float) { return a < 0 ? std::copysign(std::numeric_limits<float>::quiet_NaN(), -1.0f) : std::sqrt(a); }

}  // namespace expr::op
