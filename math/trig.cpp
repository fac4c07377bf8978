// sin, cos and tan on the reduced argument r = hi + lo, |r| <= pi/4 (and a little
// more). Taylor series to r^17 and r^18: the first term left out is below 2^-62 of the
// result there.
#include "math/double_double.h"
#include "math/elementary.h"
#include "math/pi2_reduction.h"

namespace elem {
namespace {

bool IsNanOrInf(double x) { return !(x - x == 0.0); }

dd::Pair SinKernel(dd::Pair r) {
  double x = r.hi, z = x * x;
  double p = -1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
             z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000.0)))))));
  // sin(x + lo) = sin x + lo cos x, and cos x = 1 - z/2 to the precision lo needs.
  return dd::FastTwoSum(x, x * z * p + r.lo * (1.0 - 0.5 * z));
}

dd::Pair CosKernel(dd::Pair r) {
  double x = r.hi;
  dd::Pair z = dd::TwoProd(x, x);
  double q = 1.0 / 24 + z.hi * (-1.0 / 720 + z.hi * (1.0 / 40320 + z.hi * (-1.0 / 3628800 +
             z.hi * (1.0 / 479001600 + z.hi * (-1.0 / 87178291200 + z.hi * (1.0 / 20922789888000.0 +
             z.hi * (-1.0 / 6402373705728000.0 + z.hi * (1.0 / 2432902008176640000.0))))))));
  // 1 - z/2 rounds; its error is exact and joins the small terms.
  double half = 0.5 * z.hi, w = 1.0 - half;
  double tail = ((1.0 - w) - half) + (z.hi * z.hi * q - 0.5 * z.lo - x * r.lo);
  return dd::FastTwoSum(w, tail);
}

dd::Pair Negate(dd::Pair a) { return {-a.hi, -a.lo}; }

dd::Pair SinOf(double x) {
  Reduced a = ReducePi2(x);
  switch (a.quadrant) {
    case 0: return SinKernel(a.r);
    case 1: return CosKernel(a.r);
    case 2: return Negate(SinKernel(a.r));
    default: return Negate(CosKernel(a.r));
  }
}

dd::Pair CosOf(double x) {
  Reduced a = ReducePi2(x);
  switch (a.quadrant) {
    case 0: return CosKernel(a.r);
    case 1: return Negate(SinKernel(a.r));
    case 2: return Negate(CosKernel(a.r));
    default: return SinKernel(a.r);
  }
}

dd::Pair TanOf(double x) {
  Reduced a = ReducePi2(x);
  dd::Pair s = SinKernel(a.r), c = CosKernel(a.r);
  return a.quadrant & 1 ? Negate(dd::Div(c, s)) : dd::Div(s, c);
}

// Below 2^-26 sin x and tan x round to x, cos x to 1.
constexpr double kTiny = 0x1p-26;

}  // namespace

double Sin(double x) {
  if (IsNanOrInf(x)) return x - x;
  if (x > -kTiny && x < kTiny) return x;
  return SinOf(x).hi;
}

double Cos(double x) {
  if (IsNanOrInf(x)) return x - x;
  if (x > -kTiny && x < kTiny) return 1.0;
  return CosOf(x).hi;
}

double Tan(double x) {
  if (IsNanOrInf(x)) return x - x;
  if (x > -kTiny && x < kTiny) return x;
  return TanOf(x).hi;
}

float Sin(float x) { return static_cast<float>(Sin(double{x})); }
float Cos(float x) { return static_cast<float>(Cos(double{x})); }
float Tan(float x) { return static_cast<float>(Tan(double{x})); }

}  // namespace elem
