// atan2 (and atan as atan2(x, 1)): the smaller of |x|, |y| over the larger is a ratio in
// [0, 1]; with c = k/8 the nearest eighth, atan(ratio) = atan(c) + atan(t) where
// t = (a - c b) / (b + c a) is within 1/16 of 0, computed as a double-double so that
// the table's exact atan(c) does not drown its rounding.
#include <bit>
#include <limits>
#include <cstdint>

#include "math/double_double.h"
#include "math/elementary.h"

namespace elem {
namespace {

constexpr dd::Pair kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr dd::Pair kPio2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr dd::Pair kAtanEighth[9] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

bool SignBit(double x) { return std::bit_cast<std::uint64_t>(x) >> 63; }
double PowerOfTwo(int e) { return std::bit_cast<double>(std::uint64_t(e + 1023) << 52); }
int Exponent(double x) { return static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52 & 0x7ff) - 1023; }

// c - a for a constant c > a >= 0.
dd::Pair From(dd::Pair c, dd::Pair a) {
  dd::Pair s = dd::TwoSum(c.hi, -a.hi);
  return dd::FastTwoSum(s.hi, s.lo + c.lo - a.lo);
}

// atan(a / b) for 0 < a <= b finite, with a / b >= 2^-60.
dd::Pair AtanRatio(double a, double b) {
  if (b < 0x1p-900) a *= 0x1p600, b *= 0x1p600;
  if (b > 0x1p900) a *= 0x1p-600, b *= 0x1p-600;
  double scale = PowerOfTwo(-Exponent(b));  // b to [1, 2); a stays normal
  a *= scale;
  b *= scale;
  int k = static_cast<int>(a / b * 8 + 0.5);
  dd::Pair t;
  if (k == 0) {
    t = dd::Div({a, 0.0}, {b, 0.0});
  } else {
    double c = k / 8.0;
    dd::Pair cb = dd::TwoProd(c, b), ca = dd::TwoProd(c, a);
    dd::Pair num = dd::TwoSum(a, -cb.hi);
    num = dd::TwoSum(num.hi, num.lo - cb.lo);
    dd::Pair den = dd::TwoSum(b, ca.hi);
    den = dd::FastTwoSum(den.hi, den.lo + ca.lo);
    t = dd::Div(num, den);
  }
  // atan t = t - t^3/3 + ... to t^17: |t| <= 1/16 leaves less than 2^-72 of t out.
  double z = t.hi * t.hi;
  double poly = t.hi * z * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 +
                z * (1.0 / 13 + z * (-1.0 / 15 + z * (1.0 / 17))))))));
  const dd::Pair& base = kAtanEighth[k];
  dd::Pair s = dd::TwoSum(base.hi, t.hi);
  return dd::FastTwoSum(s.hi, s.lo + base.lo + t.lo + poly);
}

}  // namespace

double Atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const bool yNeg = SignBit(y), xNeg = SignBit(x);
  const double ay = yNeg ? -y : y, ax = xNeg ? -x : x;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  dd::Pair angle;
  if (ay == 0.0) {
    angle = xNeg ? kPi : dd::Pair{0.0, 0.0};
  } else if (ax == 0.0 || ay == kInf) {
    angle = ax == kInf ? (xNeg ? dd::Pair{0x1.2d97c7f3321d2p+1, 0x1.a79394c9e8a0ap-54}
                               : dd::Pair{0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55})
                       : kPio2;
  } else if (ax == kInf) {
    angle = xNeg ? kPi : dd::Pair{0.0, 0.0};
  } else {
    const bool steep = ay > ax;
    const double a = steep ? ax : ay, b = steep ? ay : ax;
    if (a < b * 0x1p-60) {
      angle = {a / b, 0.0};  // atan of the ratio is the ratio; one division rounds it
    } else {
      angle = AtanRatio(a, b);
    }
    if (steep) angle = xNeg ? dd::Add(kPio2, angle) : From(kPio2, angle);
    else if (xNeg) angle = From(kPi, angle);
  }
  return yNeg ? -angle.hi : angle.hi;
}

double Atan(double x) { return Atan2(x, 1.0); }

float Atan2(float y, float x) { return static_cast<float>(Atan2(double{y}, double{x})); }
float Atan(float x) { return static_cast<float>(Atan(double{x})); }

}  // namespace elem
