// Unevaluated sums hi + lo of two doubles, carrying about 106 bits, for the elementary
// functions' argument reduction and final sums. Error-free steps only: they rely on
// round-to-nearest SSE2 doubles with no contraction into fused multiply-adds, which the
// build pins.
#pragma once

namespace dd {

struct Pair {
  double hi, lo;
};

// a + b exactly, any magnitudes.
inline Pair TwoSum(double a, double b) {
  double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly when |a| >= |b| (or a is 0).
inline Pair FastTwoSum(double a, double b) {
  double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's split into two halves of 26 bits each; |a| below 2^996.
inline Pair Split(double a) {
  double c = 134217729.0 * a;  // 2^27 + 1
  double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (barring overflow and underflow).
inline Pair TwoProd(double a, double b) {
  double p = a * b;
  Pair x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// (a.hi + a.lo) / (b.hi + b.lo) to about 2^-104.
inline Pair Div(Pair a, Pair b) {
  double q = a.hi / b.hi;
  Pair p = TwoProd(q, b.hi);
  double rest = (((a.hi - p.hi) - p.lo) + a.lo - q * b.lo) / b.hi;
  return FastTwoSum(q, rest);
}

// a + b with both low parts kept.
inline Pair Add(Pair a, Pair b) {
  Pair s = TwoSum(a.hi, b.hi);
  return FastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

}  // namespace dd
