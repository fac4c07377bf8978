// exp, log and pow. exp: x = (32 k + j) ln2/32 + r with |r| <= ln2/64, so
// exp x = 2^k 2^(j/32) e^r with a table of 2^(j/32). log: x = 2^k m with m in [3/4, 3/2),
// c = the nearest 64th to m, log x = k ln2 + log c + log(1 + (m - c)/c). The tables hold
// the nearest double-doubles to the exact values. pow in float is exp(y log |x|) in
// double, whose error stays below 2^-45 of the result.
#include <bit>
#include <cstdint>
#include <limits>

#include "math/double_double.h"
#include "math/elementary.h"

namespace elem {
namespace {

using u64 = std::uint64_t;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Adding and then subtracting 1.5 * 2^52 rounds a double below 2^51 in magnitude to the nearest
// integer, ties to even.
constexpr double kRoundInt = 0x1.8p52;

// Builds 2^e from the exponent field alone, so e must lie in [-1022, 1023].
double PowerOfTwo(int e) { return std::bit_cast<double>(u64(e + 1023) << 52); }

constexpr dd::Pair kExp2Table[32] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
};
constexpr dd::Pair kLogTable[49] = {
    {-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56},  // 48/64
    {-0x1.1178e8227e47cp-2, 0x1.0e63a5f01c691p-57},  // 49/64
    {-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57},  // 50/64
    {-0x1.d1037f2655e7bp-3, -0x1.60629242471a2p-57},  // 51/64
    {-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57},  // 52/64
    {-0x1.823c16551a3c2p-3, 0x1.1232ce70be781p-57},  // 53/64
    {-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61},  // 54/64
    {-0x1.365fcb0159016p-3, -0x1.7d411a5b944adp-58},  // 55/64
    {-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58},  // 56/64
    {-0x1.da727638446a2p-4, -0x1.401fa71733019p-58},  // 57/64
    {-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58},  // 58/64
    {-0x1.4d3115d207eacp-4, -0x1.769f42c7842ccp-58},  // 59/64
    {-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58},  // 60/64
    {-0x1.894aa149fb343p-5, -0x1.a8be97660a23dp-60},  // 61/64
    {-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59},  // 62/64
    {-0x1.0205658935847p-6, -0x1.27c8e8416e71fp-60},  // 63/64
    {0x0.0p+0, 0x0.0p+0},  // 64/64
    {0x1.fc0a8b0fc03e4p-7, -0x1.83092c59642a1p-62},  // 65/64
    {0x1.f829b0e783300p-6, 0x1.33e3f04f1ef23p-60},  // 66/64
    {0x1.77458f632dcfcp-5, 0x1.18d3ca87b9296p-59},  // 67/64
    {0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59},  // 68/64
    {0x1.341d7961bd1d1p-4, -0x1.b599f227becbbp-58},  // 69/64
    {0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58},  // 70/64
    {0x1.a926d3a4ad563p-4, 0x1.942f48aa70ea9p-58},  // 71/64
    {0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60},  // 72/64
    {0x1.0d77e7cd08e59p-3, 0x1.9a5dc5e9030acp-57},  // 73/64
    {0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57},  // 74/64
    {0x1.44d2b6ccb7d1ep-3, 0x1.9f4f6543e1f88p-57},  // 75/64
    {0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58},  // 76/64
    {0x1.7ab890210d909p-3, 0x1.be36b2d6a0608p-59},  // 77/64
    {0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57},  // 78/64
    {0x1.af3c94e80bff3p-3, -0x1.398cff3641985p-58},  // 79/64
    {0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57},  // 80/64
    {0x1.e27076e2af2e6p-3, -0x1.61578001e0162p-59},  // 81/64
    {0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57},  // 82/64
    {0x1.0a324e27390e3p-2, 0x1.7dcfde8061c03p-56},  // 83/64
    {0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61},  // 84/64
    {0x1.22941fbcf7966p-2, -0x1.76f5eb09628afp-56},  // 85/64
    {0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56},  // 86/64
    {0x1.3a64c556945eap-2, -0x1.c68651945f97cp-57},  // 87/64
    {0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56},  // 88/64
    {0x1.51aad872df82dp-2, 0x1.3927ac19f55e3p-59},  // 89/64
    {0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56},  // 90/64
    {0x1.686c81e9b14afp-2, -0x1.ddea0f7f58e3dp-57},  // 91/64
    {0x1.739d7f6bbd007p-2, -0x1.8c76ceb014b04p-56},  // 92/64
    {0x1.7eaf83b82afc3p-2, 0x1.92ce979ed2950p-56},  // 93/64
    {0x1.89a3386c1425bp-2, -0x1.29639dfbbf0fbp-56},  // 94/64
    {0x1.947941c2116fbp-2, -0x1.16cc8bae0bbe4p-56},  // 95/64
    {0x1.9f323ecbf984cp-2, -0x1.a92e513217f5cp-59},  // 96/64
};

constexpr double kThirtyTwoOverLn2 = 0x1.71547652b82fep+5;
// ln2/32 in a 37-bit head (n times it is exact for |n| < 2^16) and a tail.
constexpr double kLn2Over32Head = 0x1.62e42fefa0000p-6, kLn2Over32Tail = 0x1.cf79abc9e3b3ap-45;
// ln2 in a 42-bit head (k times it is exact for |k| < 2^11) and a tail.
constexpr double kLn2Head = 0x1.62e42fefa3800p-1, kLn2Tail = 0x1.ef35793c76730p-45;

}  // namespace

double Exp(double x) {
  if (x != x) return x + x;
  if (x > 709.8) return kInf;
  if (x < -745.2) return 0.0;
  // Below 2^-54 the x^2/2 term is under half an ulp of 1, so rounding 1 + x once gives the result.
  if (x > -0x1p-54 && x < 0x1p-54) return 1.0 + x;
  const double n = (x * kThirtyTwoOverLn2 + kRoundInt) - kRoundInt;
  // ni & 31 is the non-negative remainder even for negative ni, so k floors exactly. x = 1 gives
  // ni = 46, j = 14, k = 1 and r near 0.0036, while ni = -1 gives j = 31 and k = -1.
  const int ni = static_cast<int>(n), j = ni & 31, k = (ni - j) / 32;
  // |x| <= 745.2 keeps |n| at about 34400 at most, under the 2^16 that makes n times the head
  // exact.
  const dd::Pair r = dd::TwoSum(x - n * kLn2Over32Head, -n * kLn2Over32Tail);
  // e^r - 1 to r^8/8!: |r| <= 0.0109 leaves less than 2^-66 out.
  const double h = r.hi;
  const double poly = h * h * (1.0 / 2 + h * (1.0 / 6 + h * (1.0 / 24 + h * (1.0 / 120 + h * (1.0 / 720 +
                      h * (1.0 / 5040 + h * (1.0 / 40320)))))));
  // e^(h + lo) is about e^h (1 + lo), so the part of e^r - 1 beyond h is poly + lo (1 + h).
  const double small = poly + r.lo * (1.0 + h);
  const dd::Pair& t = kExp2Table[j];
  // This is t (1 + h + small), with the small products summed before t.hi is added so that none is
  // lost against it.
  const double v = t.hi + (t.hi * h + (t.lo + t.lo * h + t.hi * small));
  // Just under 709.8, k reaches 1024, beyond PowerOfTwo's range. The scale therefore goes on as
  // 2^1023 and then 2, and that last product overflows or not by its own rounding.
  if (k > 1023) return v * PowerOfTwo(1023) * 2.0;
  // k goes down to about -1076. 2^(k + 600) is still a normal power and multiplying by it is
  // exact, so the final 2^-600 is the only rounding.
  if (k < -1021) return v * PowerOfTwo(k + 600) * 0x1p-600;  // one rounding into subnormals
  return v * PowerOfTwo(k);
}

double Log(double x) {
  if (x != x) return x + x;
  // -0 compares equal to 0.0 and also gives -inf, and the next test sends -inf and every other
  // negative to NaN.
  if (x == 0.0) return -kInf;
  if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == kInf) return x;
  int k = 0;
  if (x < 0x1p-1022) {
    x *= 0x1p54;
    k = -54;
  }
  const u64 bits = std::bit_cast<u64>(x);
  k += static_cast<int>(bits >> 52) - 1023;
  // Setting the exponent field to the bias gives m in [1, 2), and the halving below moves it into
  // [3/4, 3/2).
  double m = std::bit_cast<double>((bits & ((u64(1) << 52) - 1)) | u64(1023) << 52);
  if (m >= 1.5) {
    m *= 0.5;
    k += 1;
  }
  // j runs from 48 (m = 0.75) to 96 (m just under 1.5), hence 49 table entries indexed by j - 48.
  // For x = 3, m = 0.75 and k = 2, so u = 0 and log 3 = 2 ln2 + log(3/4).
  const int j = static_cast<int>(m * 64 + 0.5);
  const double c = j / 64.0;
  const dd::Pair u = dd::Div({m - c, 0.0}, {c, 0.0});  // m - c is exact
  // log(1 + u) to u^11: |u| <= 1/96 leaves less than 2^-66 of u out.
  const double h = u.hi, z = h * h;
  const double poly = h * z * (1.0 / 3 + h * (-1.0 / 4 + h * (1.0 / 5 + h * (-1.0 / 6 + h * (1.0 / 7 +
                      h * (-1.0 / 8 + h * (1.0 / 9 + h * (-1.0 / 10 + h * (1.0 / 11)))))))));
  const dd::Pair& l = kLogTable[j - 48];
  // k lies in [-1074, 1024], inside the 2^11 bound that keeps k times the head exact.
  const dd::Pair a = dd::TwoSum(k * kLn2Head, l.hi);
  const dd::Pair b = dd::TwoSum(a.hi, h);
  // With u = h + u.lo, u - u^2/2 is h + u.lo - z/2 - h u.lo. Since h already went into b, only the
  // rest joins the low parts.
  return b.hi + (a.lo + b.lo + k * kLn2Tail + l.lo + (u.lo - 0.5 * z + poly - h * u.lo));
}

float Exp(float x) { return static_cast<float>(Exp(double{x})); }
float Log(float x) { return static_cast<float>(Log(double{x})); }

float Pow(float x, float y) {
  // This test comes first because pow(x, 0) and pow(1, y) are 1 even when the other argument is
  // NaN.
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (x != x || y != y) return x + y;
  const float ay = y < 0 ? -y : y;
  // Every float from 2^23 up is an integer, and below that the int32 cast is in range, so the
  // round trip tests for an integer.
  const bool integer = ay >= 0x1p23f || static_cast<float>(static_cast<std::int32_t>(y)) == y;
  // Floats from 2^24 up are all even, so only smaller ones can be odd.
  const bool odd = integer && ay < 0x1p24f && (static_cast<std::int32_t>(y) & 1);
  // This tests the sign bit rather than x < 0, so pow(-0, -3) gives -inf and pow(-0, 3) gives -0.
  const bool xNeg = std::bit_cast<std::uint32_t>(x) >> 31;
  const float ax = xNeg ? -x : x;
  if (ay == std::numeric_limits<float>::infinity()) {
    if (ax == 1.0f) return 1.0f;
    // pow(0.5, +inf) is 0, pow(0.5, -inf) is infinity and pow(-2, -inf) is 0, since only |x|
    // matters for an infinite exponent.
    return (ax < 1.0f) == (y < 0) ? std::numeric_limits<float>::infinity() : 0.0f;
  }
  float magnitude;
  if (ax == 0.0f) {
    magnitude = y < 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ax == std::numeric_limits<float>::infinity()) {
    magnitude = y < 0 ? 0.0f : std::numeric_limits<float>::infinity();
  } else {
    // A negative finite base has a real power only for an integer y.
    if (xNeg && !integer) return std::numeric_limits<float>::quiet_NaN();
    // y log|x| stays finite in double for any float inputs, and Exp gives infinity or 0 past its
    // range.
    magnitude = static_cast<float>(Exp(double{y} * Log(double{ax})));
  }
  return xNeg && odd ? -magnitude : magnitude;
}

}  // namespace elem
