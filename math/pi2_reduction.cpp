#include "math/pi2_reduction.h"

#include <bit>
#include <cstdint>

namespace elem {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kRoundInt = 0x1.8p52;  // adding and subtracting it rounds to an integer

// pi/2 as three 33-bit pieces and a 53-bit tail: n * piece is exact for |n| < 2^20.
constexpr double kPio2Piece[4] = {0x1.921fb54400000p+0, 0x1.0b4611a600000p-34, 0x1.3198a2e000000p-69,
                                  0x1.b839a252049c1p-104};
constexpr dd::Pair kPio2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The first 1536 bits of 2/pi after the binary point, most significant first.
constexpr u64 kTwoOverPiBits[24] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561, 0xb7246e3a424dd2e0,
    0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484, 0xe99c7026b45f7e41, 0x3991d639835339f4,
    0x9c845f8bbdf9283b, 0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d,
    0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab, 0xf0cfbc209af4361d,
    0xa9e391615ee61b08, 0x6599855f14a06840, 0x8dffd8804d732731, 0x06061556ca73a8c9,
};

// 64 bits of 2/pi from bit `first` on (bit i weighs 2^-i; bits before the first are 0).
u64 TwoOverPiBits(int first) {
  int j = first - 1;
  if (j <= -64) return 0;
  if (j < 0) return kTwoOverPiBits[0] >> -j;
  int w = j / 64, s = j % 64;
  u64 v = kTwoOverPiBits[w] << s;
  return s ? v | kTwoOverPiBits[w + 1] >> (64 - s) : v;
}

double PowerOfTwo(int e) { return std::bit_cast<double>(u64(e + 1023) << 52); }

// Below 2^20: Cody and Waite's subtraction of n * pi/2 in pieces, each product exact
// and every sum's rounding error kept.
Reduced Small(double x) {
  double n = (x * kTwoOverPi + kRoundInt) - kRoundInt;
  dd::Pair s = dd::TwoSum(x, -n * kPio2Piece[0]);
  double err = s.lo;
  s = dd::TwoSum(s.hi, -n * kPio2Piece[1]);
  err += s.lo;
  s = dd::TwoSum(s.hi, -n * kPio2Piece[2]);
  err += s.lo - n * kPio2Piece[3];
  return {static_cast<int>(static_cast<long long>(n) & 3), dd::TwoSum(s.hi, err)};
}

// Payne and Hanek: x = m * 2^e with m an integer of 53 bits. Bits of 2/pi weighing 2^-i
// with e - i >= 2 only add multiples of 4 to x * 2/pi, so 192 bits from i = e - 1 on give
// the quadrant and 128 bits of its fraction; the bits after them add below 2^-137.
Reduced Large(double ax) {
  u64 bits = std::bit_cast<u64>(ax);
  int e = static_cast<int>(bits >> 52) - 1075;
  u64 m = (bits & ((u64(1) << 52) - 1)) | u64(1) << 52;
  int first = e - 1;
  u128 p2 = u128(m) * TwoOverPiBits(first + 128);
  u128 p1 = u128(m) * TwoOverPiBits(first + 64) + (p2 >> 64);
  u128 p0 = u128(m) * TwoOverPiBits(first) + (p1 >> 64);
  // m * window = p0:p1.lo:p2.lo (256 bits); x * 2/pi mod 4 = that * 2^-190.
  int quadrant = static_cast<int>(u64(p0) >> 62);
  u128 frac = (u128(u64(p0)) << 66) | (u128(u64(p1)) << 2) | (u64(p2) >> 62);
  bool negative = frac >> 127;  // fraction >= 1/2: round n up, r < 0
  if (negative) {
    quadrant += 1;
    frac = -frac;
  }
  if (frac == 0) return {quadrant & 3, {0.0, 0.0}};  // no double comes this close
  int lz = u64(frac >> 64) ? std::countl_zero(u64(frac >> 64)) : 64 + std::countl_zero(u64(frac));
  frac <<= lz;
  // The fraction's top 53 bits, and the 64 after them rounded to a double.
  dd::Pair f = {static_cast<double>(u64(frac >> 75)) * PowerOfTwo(-53 - lz),
                static_cast<double>(u64(frac >> 11)) * PowerOfTwo(-117 - lz)};
  dd::Pair r = dd::TwoProd(f.hi, kPio2.hi);
  r = dd::FastTwoSum(r.hi, r.lo + f.hi * kPio2.lo + f.lo * kPio2.hi);
  if (negative) r = {-r.hi, -r.lo};
  return {quadrant & 3, r};
}

}  // namespace

Reduced ReducePi2(double x) {
  double ax = x < 0 ? -x : x;
  if (ax <= 0x1.921fb54442d18p-1) return {0, {x, 0.0}};
  if (ax < 0x1p20) return Small(x);
  Reduced r = Large(ax);
  if (x < 0) r = {-r.quadrant & 3, {-r.r.hi, -r.r.lo}};
  return r;
}

}  // namespace elem
