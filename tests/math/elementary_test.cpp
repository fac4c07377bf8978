// The engine's transcendental functions: the C standard's special cases, 1 ulp of the C
// library over a table and random sweeps of the ranges the engine uses, exact
// reference values where C libraries go wrong (huge arguments), and one fingerprint of
// their bits that every system must reproduce.
#include "math/elementary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
// The NaN constants serve only as wanted values; Same matches any NaN, so their payload and sign
// never matter.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Distance in representable values; 0 for two NaNs, huge for a NaN against a number.
std::int64_t Ulps(double a, double b) {
  // Any NaN returns before the bit arithmetic, since a NaN's bits would land at an arbitrary
  // distance.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  auto ordered = [](double v) {
    auto i = std::bit_cast<std::int64_t>(v);
    // Maps the sign-magnitude bits onto one ordered line: a negative pattern i becomes INT64_MIN -
    // i. So -0.0 maps to 0 like +0.0, and the smallest negative subnormal maps to -1, one step
    // below zero.
    return i < 0 ? INT64_MIN - i : i;
  };
  std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}
std::int64_t Ulps(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  auto ordered = [](float v) {
    // The float's bits are widened to 64 bits before the same mapping, so the difference below
    // cannot overflow even between the largest floats of opposite sign.
    std::int64_t i = std::bit_cast<std::int32_t>(v);
    return i < 0 ? INT32_MIN - i : i;
  };
  std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// Same value and same sign (of zero too); any NaN matches any NaN.
template <class T>
bool Same(T a, T b) {
  // NaN is checked first because NaN == NaN is false.
  if (std::isnan(a)) return std::isnan(b);
  // The signbit test separates -0 from +0, which == treats as equal, so a function returning +0
  // for -0 fails.
  return a == b && std::signbit(a) == std::signbit(b);
}

// splitmix64: the same sequence on every system.
struct Random {
  // Each test seeds its own generator, so its sequence does not depend on which tests ran before.
  std::uint64_t state;
  std::uint64_t Next() {
    // Each call advances the state by a fixed constant and scrambles a copy of it.
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // The top 53 bits of a draw times 2^-53 give a fraction in [0, 1), which is then scaled onto lo
  // to hi.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1p-53; }
  // Draws in double and rounds once to float, so float sweeps use the same generator steps as
  // double ones.
  float UniformF(float lo, float hi) { return static_cast<float>(Uniform(lo, hi)); }
};

// Each case holds a computed result and the value the C standard gives. Same demands equal signs
// as well, so zeros of the wrong sign fail, as do wrong results for infinities, NaN and the
// smallest subnormals.
TEST(Elementary, SpecialCasesFollowTheCStandard) {
  struct Case {
    double got, want;
  } cases[] = {
      {elem::Sin(0.0), 0.0},        {elem::Sin(-0.0), -0.0},       {elem::Sin(kInf), kNan},
      {elem::Sin(-kInf), kNan},     {elem::Sin(kNan), kNan},       {elem::Cos(-0.0), 1.0},
      {elem::Cos(kInf), kNan},      {elem::Tan(-0.0), -0.0},       {elem::Tan(-kInf), kNan},
      {elem::Sin(0x1p-1074), 0x1p-1074}, {elem::Tan(-0x1p-1060), -0x1p-1060}, {elem::Cos(0x1p-1074), 1.0},
      {elem::Atan(-0.0), -0.0},     {elem::Atan(kInf), kPi / 2},    {elem::Atan(-kInf), -kPi / 2},
      {elem::Atan(0x1p-1070), 0x1p-1070}, {elem::Atan(kNan), kNan},
      {elem::Atan2(0.0, -0.0), kPi}, {elem::Atan2(-0.0, -0.0), -kPi}, {elem::Atan2(0.0, 0.0), 0.0},
      {elem::Atan2(-0.0, 0.0), -0.0}, {elem::Atan2(-0.0, -1.0), -kPi}, {elem::Atan2(0.0, 1.0), 0.0},
      {elem::Atan2(1.0, 0.0), kPi / 2}, {elem::Atan2(-1.0, -0.0), -kPi / 2}, {elem::Atan2(kInf, kInf), kPi / 4},
      {elem::Atan2(-kInf, -kInf), -3 * kPi / 4}, {elem::Atan2(1.0, -kInf), kPi}, {elem::Atan2(-1.0, kInf), -0.0},
      {elem::Atan2(kInf, -1.0), kPi / 2}, {elem::Atan2(kNan, 1.0), kNan}, {elem::Atan2(1.0, kNan), kNan},
      {elem::Atan2(0x1p-1074, 0x1p1023), 0.0}, {elem::Atan2(-0x1p1023, 0x1p-1074), -kPi / 2},
      {elem::Exp(0.0), 1.0},        {elem::Exp(-0.0), 1.0},        {elem::Exp(kInf), kInf},
      {elem::Exp(-kInf), 0.0},      {elem::Exp(kNan), kNan},       {elem::Exp(710.0), kInf},
      {elem::Exp(-746.0), 0.0},     {elem::Exp(-745.0), 0x1p-1074}, {elem::Log(1.0), 0.0},
      {elem::Log(0.0), -kInf},      {elem::Log(-0.0), -kInf},      {elem::Log(-1.0), kNan},
      {elem::Log(kInf), kInf},      {elem::Log(-kInf), kNan},      {elem::Log(kNan), kNan},
  };
  // Cases carry no labels, so a failure is identified by its index in the table.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(Same(cases[i].got, cases[i].want)) << "case " << i << ": " << cases[i].got << " want " << cases[i].want;

  // Pow is checked in float only. The table covers NaN, zeros, infinities, a base of -1, and
  // negative bases with integer and non-integer exponents.
  struct PowCase {
    float x, y, want;
  } pow[] = {
      {kNanF, 0.0f, 1.0f},  {kNanF, -0.0f, 1.0f}, {1.0f, kNanF, 1.0f},     {1.0f, kInfF, 1.0f},
      {-1.0f, kInfF, 1.0f}, {-1.0f, -kInfF, 1.0f}, {kNanF, 2.0f, kNanF},   {2.0f, kNanF, kNanF},
      {0.0f, -3.0f, kInfF}, {-0.0f, -3.0f, -kInfF}, {-0.0f, -2.0f, kInfF}, {-0.0f, -0.5f, kInfF},
      {-0.0f, -kInfF, kInfF}, {0.0f, 3.0f, 0.0f},  {-0.0f, 3.0f, -0.0f},   {-0.0f, 2.0f, 0.0f},
      {-0.0f, 0.5f, 0.0f},  {0.5f, -kInfF, kInfF}, {0.5f, kInfF, 0.0f},    {2.0f, -kInfF, 0.0f},
      {2.0f, kInfF, kInfF}, {-kInfF, -3.0f, -0.0f}, {-kInfF, -2.0f, 0.0f}, {-kInfF, 3.0f, -kInfF},
      {-kInfF, 2.5f, kInfF}, {kInfF, -1.0f, 0.0f}, {kInfF, 0.5f, kInfF},   {-2.0f, 0.5f, kNanF},
      {-2.0f, 3.0f, -8.0f}, {-2.0f, -2.0f, 0.25f}, {2.0f, 10.0f, 1024.0f}, {10.0f, -1.0f, 0.1f},
      {4.0f, 0.5f, 2.0f},   {2.0f, 128.0f, kInfF}, {2.0f, -149.0f, 0x1p-149f}, {2.0f, -151.0f, 0.0f},
      {-3.0f, 0x1p24f, kInfF}, {-0.5f, 0x1p25f, 0.0f}, {-1.0f, 0x1p30f, 1.0f}, {-1.0f, 16777215.0f, -1.0f},
  };
  // Float exponents of 2^24 and above are all even integers, so a negative base gives a
  // non-negative result there, while 16777215 is odd and keeps the sign.
  for (const PowCase& c : pow)
    EXPECT_TRUE(Same(elem::Pow(c.x, c.y), c.want)) << c.x << " ^ " << c.y << " = " << elem::Pow(c.x, c.y);

  EXPECT_TRUE(Same(elem::Sin(-0.0f), -0.0f));
  // Float atan2 of -0 over a negative x is minus pi rounded to float.
  EXPECT_TRUE(Same(elem::Atan2(-0.0f, -1.0f), -3.14159274f));
  EXPECT_TRUE(Same(elem::Sin(0x1p-149f), 0x1p-149f));
  EXPECT_TRUE(std::isnan(elem::Cos(kInfF)));
}

// Exact values, rounded to nearest, where C libraries lose the argument reduction.
TEST(Elementary, HugeArgumentsAndNearMultiplesOfHalfPi) {
  // Each row is an argument with its sin, cos and tan rounded to nearest. The rows include huge
  // arguments, the largest double, and the doubles nearest pi/2 and pi, where the tiny results
  // show whether the reduction by pi was done with enough bits.
  struct Case {
    double x, sin, cos, tan;
  } doubles[] = {
      {0x1.e848000000000p+19, -0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1, -0x1.7e9768ab734c0p-2},
      {0x1.0000000000000p+20, 0x1.526ccb2fc8656p-2, 0x1.e33ada92fe2aep-1, 0x1.6692e5779206fp-2},
      {0x1.78c29dccccccdp+23, -0x1.cb6bcc6c2b873p-1, 0x1.c4004c876f9c8p-2, -0x1.0433d1eb1db31p+1},
      {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
      {0x1.5bd0cb4a2cb26p+50, -0x1.f824a1bfe4f85p-1, 0x1.65683a9c94fd0p-3, -0x1.691a40d4c9fd8p+2},
      {0x1.249ad2594c37dp+332, -0x1.85c5e5b929359p-2, 0x1.d9757496841f5p-1, -0x1.a5807d6f76f7dp-2},
      {0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.14ae72e6ba22fp-61, -0x1.d9ba9a7975636p+60},
      {0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1, 0x1.6be411f37ac77p+0},
      {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, -0x1.4530cfe729484p-8},
      {-0x1.0f0cf064dd592p+73, 0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, 0x1.a0f79c1b6b257p+0},
      {0x1.8000000000000p+1023, 0x1.3f5dd1b2ae20cp-1, 0x1.902faf66a7398p-1, 0x1.98994c5969627p-1},
      {0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54, 0x1.d02967c31cdb5p+53},
      {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0, -0x1.1a62633145c07p-53},
      {0x1.6300000000000p+8, -0x1.f9bd0307d1de3p-16, -0x1.fffffffc18e4cp-1, 0x1.f9bd030bacc16p-16},
      {0x1.9639000000000p+16, -0x1.40efdf1eb8de7p-16, 0x1.fffffffe6da77p-1, -0x1.40efdf1fb5124p-16},
  };
  // One ulp either way of the exact value is allowed, so a correctly rounded result and either
  // neighbour both pass.
  for (const Case& c : doubles) {
    EXPECT_LE(Ulps(elem::Sin(c.x), c.sin), 1) << "sin " << c.x;
    EXPECT_LE(Ulps(elem::Cos(c.x), c.cos), 1) << "cos " << c.x;
    EXPECT_LE(Ulps(elem::Tan(c.x), c.tan), 1) << "tan " << c.x;
  }
  // Float rows are written in hexadecimal so each is exactly representable. They include the
  // largest float and arguments near multiples of pi/2 whose sin or cos comes out tiny.
  struct CaseF {
    float x, sin, cos, tan;
  } floats[] = {
      {0x1.86a0000000000p+16f, 0x1.24daaa0000000p-5f, -0x1.ffac380000000p-1f, -0x1.250a9e0000000p-5f},
      {0x1.0000000000000p+24f, -0x1.8f22f80000000p-1f, 0x1.40ad680000000p-1f, -0x1.3ea2820000000p+0f},
      {0x1.2a05f20000000p+33f, -0x1.f334c80000000p-2f, 0x1.bf098a0000000p-1f, -0x1.1de0000000000p-1f},
      {0x1.5af1d80000000p+66f, 0x1.502ad20000000p-1f, 0x1.822e460000000p-1f, 0x1.bdb1200000000p-1f},
      {0x1.93e5940000000p+99f, -0x1.9513600000000p-1f, -0x1.3924440000000p-1f, 0x1.4b28760000000p+0f},
      {0x1.fffffe0000000p+127f, -0x1.0b33660000000p-1f, 0x1.b4bf2c0000000p-1f, -0x1.393d940000000p-1f},
      {-0x1.c6bf520000000p+49f, -0x1.fd267e0000000p-1f, 0x1.af8c600000000p-4f, -0x1.2e08d60000000p+3f},
      {0x1.f9cbe20000000p+7f, 0x1.0000000000000p+0f, -0x1.1fa3bc0000000p-28f, -0x1.c7ae6e0000000p+27f},
      {0x1.f9cbe20000000p+8f, -0x1.1fa3bc0000000p-27f, -0x1.0000000000000p+0f, 0x1.1fa3bc0000000p-27f},
      {0x1.f9cbe20000000p+9f, 0x1.1fa3bc0000000p-26f, 0x1.0000000000000p+0f, 0x1.1fa3bc0000000p-26f},
      {0x1.f9cbe20000000p+10f, 0x1.1fa3bc0000000p-25f, 0x1.0000000000000p+0f, 0x1.1fa3bc0000000p-25f},
  };
  for (const CaseF& c : floats) {
    EXPECT_LE(Ulps(elem::Sin(c.x), c.sin), 1) << "sin " << c.x;
    EXPECT_LE(Ulps(elem::Cos(c.x), c.cos), 1) << "cos " << c.x;
    EXPECT_LE(Ulps(elem::Tan(c.x), c.tan), 1) << "tan " << c.x;
  }
}

// Shared by the next two tests, with each entry tried with both signs. It spans subnormals and the
// smallest normal, 2^-26 and a value just above it, multiples of pi/4 and pi/2, and magnitudes up
// to 1023.
const double kTable[] = {0x1p-1074, 0x1p-1022, 1e-300, 1e-20, 0x1p-26, 0x1.0000001p-26, 1e-8, 0.1, 0.5,
                         kPi / 4, 0.7853981633974484, 1.0, kPi / 2, 2.0, kPi, 3 * kPi / 2, 2 * kPi, 10.0,
                         100.0, 710.5, 1000.0, 1023.0};

// Double sin, cos and tan against the C library, where it reduces arguments soundly.
// MinGW's does not (it is off by millions of ulp at multiples of pi/2 and above 2^10):
// there the exact table above stands in.
TEST(Elementary, DoubleTrigWithinOneUlpOfASoundCLibrary) {
  volatile double pi = kPi;  // asked at run time, not folded by the compiler
  // The probe values are the exact results listed above for the doubles nearest pi and pi/2. A
  // library that misses them reduces arguments badly, so the comparison is skipped rather than
  // failed.
  if (std::sin(pi) != 0x1.1a62633145c07p-53 || std::cos(pi / 2) != 0x1.1a62633145c07p-54)
    GTEST_SKIP() << "this C library's double sin and cos lose the argument reduction";
  for (double v : kTable) {
    for (double x : {v, -v}) {
      EXPECT_LE(Ulps(elem::Sin(x), std::sin(x)), 1) << "sin " << x;
      EXPECT_LE(Ulps(elem::Cos(x), std::cos(x)), 1) << "cos " << x;
      EXPECT_LE(Ulps(elem::Tan(x), std::tan(x)), 1) << "tan " << x;
    }
  }
  Random rng{10};
  // The unary plus turns each captureless lambda into a plain function pointer, so the three
  // tuples share one type and can form the braced list the loop runs over.
  for (auto [name, ours, theirs] : {std::tuple{"sin", +[](double x) { return elem::Sin(x); }, +[](double x) { return std::sin(x); }},
                                    std::tuple{"cos", +[](double x) { return elem::Cos(x); }, +[](double x) { return std::cos(x); }},
                                    std::tuple{"tan", +[](double x) { return elem::Tan(x); }, +[](double x) { return std::tan(x); }}}) {
    int bad = 0;
    for (int i = 0; i < 20000; ++i) {
      // Odd iterations stay within plus or minus 1024 and even ones reach 1e15, so both small and
      // huge reductions are swept.
      double x = i % 2 ? rng.Uniform(-1024, 1024) : rng.Uniform(-1e15, 1e15);
      // Every miss fails the test, but only the first five per function are printed.
      if (Ulps(ours(x), theirs(x)) > 1 && ++bad <= 5) ADD_FAILURE() << name << " " << x;
    }
  }
}

// Everything else against the C library over a table and random sweeps of the ranges
// the engine uses.
TEST(Elementary, WithinOneUlpOfTheCLibrary) {
  for (double v : kTable) {
    for (double x : {v, -v}) {
      EXPECT_LE(Ulps(elem::Atan(x), std::atan(x)), 1) << "atan " << x;
      EXPECT_LE(Ulps(elem::Exp(x), std::exp(x)), 1) << "exp " << x;
      // Log takes the positive table value only, so it runs twice per entry and never sees a
      // negative argument.
      EXPECT_LE(Ulps(elem::Log(v), std::log(v)), 1) << "log " << v;
      // Narrowing to float turns the tiniest entries into zero, so the float checks also meet zero
      // arguments of both signs.
      const float f = static_cast<float>(x);
      EXPECT_LE(Ulps(elem::Sin(f), std::sin(f)), 1) << "sinf " << f;
      EXPECT_LE(Ulps(elem::Cos(f), std::cos(f)), 1) << "cosf " << f;
      EXPECT_LE(Ulps(elem::Tan(f), std::tan(f)), 1) << "tanf " << f;
      EXPECT_LE(Ulps(elem::Atan(f), std::atan(f)), 1) << "atanf " << f;
      EXPECT_LE(Ulps(elem::Exp(f), std::exp(f)), 1) << "expf " << f;
      // fabs keeps the float log on non-negative arguments, as the double log above is.
      EXPECT_LE(Ulps(elem::Log(std::fabs(f)), std::log(std::fabs(f))), 1) << "logf " << f;
    }
  }

  Random rng{24};
  constexpr int kCount = 20000;
  // Both sweep helpers draw from the one generator, so each sweep's arguments depend on the sweeps
  // before it; each prints at most five misses.
  auto sweepF = [&](const char* name, float lo, float hi, float (*ours)(float), float (*theirs)(float)) {
    int bad = 0;
    for (int i = 0; i < kCount; ++i) {
      float x = rng.UniformF(lo, hi);
      if (Ulps(ours(x), theirs(x)) > 1 && ++bad <= 5) ADD_FAILURE() << name << " " << x;
    }
  };
  auto sweepD = [&](const char* name, double lo, double hi, double (*ours)(double), double (*theirs)(double)) {
    int bad = 0;
    for (int i = 0; i < kCount; ++i) {
      double x = rng.Uniform(lo, hi);
      if (Ulps(ours(x), theirs(x)) > 1 && ++bad <= 5) ADD_FAILURE() << name << " " << x;
    }
  };
  // Angles as scripts, motion and cameras make them; then wider.
  sweepF("sinf", -8, 8, elem::Sin, std::sin);
  sweepF("cosf", -8, 8, elem::Cos, std::cos);
  sweepF("tanf", -8, 8, elem::Tan, std::tan);
  sweepF("sinf wide", -1e5f, 1e5f, elem::Sin, std::sin);
  sweepF("cosf wide", -1e5f, 1e5f, elem::Cos, std::cos);
  sweepF("tanf wide", -1e5f, 1e5f, elem::Tan, std::tan);
  sweepF("atanf", -50, 50, elem::Atan, std::atan);
  sweepF("expf", -103, 88, elem::Exp, std::exp);
  sweepF("logf", 0, 1e6f, elem::Log, std::log);
  sweepD("atan", -50, 50, elem::Atan, std::atan);
  sweepD("exp", -745, 709.7, elem::Exp, std::exp);
  sweepD("log", 0, 1e6, elem::Log, std::log);

  // Whole ranges by bit pattern: logs and arctangents of every magnitude.
  int bad = 0;
  for (int i = 0; i < kCount; ++i) {
    // Clearing the sign bit and the lowest exponent bit keeps the exponent field below all ones.
    // So x is finite and never negative, ranging from subnormals up to near the largest double.
    double x = std::bit_cast<double>(rng.Next() & 0x7fefffffffffffff);
    // y keeps its sign bit, so arctangents are checked on both sides of zero.
    double y = std::bit_cast<double>(rng.Next() & 0xffefffffffffffff);
    // The float pair takes the low 32 bits of fresh draws under the same masking.
    float xf = std::bit_cast<float>(static_cast<std::uint32_t>(rng.Next()) & 0x7f7fffff);
    float yf = std::bit_cast<float>(static_cast<std::uint32_t>(rng.Next()) & 0xff7fffff);
    // atan2 is tried with the two arguments in both orders, so its second argument, which picks
    // the quadrant, is sometimes negative.
    bool ok = Ulps(elem::Log(x), std::log(x)) <= 1 && Ulps(elem::Log(xf), std::log(xf)) <= 1 &&
              Ulps(elem::Atan(y), std::atan(y)) <= 1 && Ulps(elem::Atan(yf), std::atan(yf)) <= 1 &&
              Ulps(elem::Atan2(y, x), std::atan2(y, x)) <= 1 && Ulps(elem::Atan2(yf, xf), std::atan2(yf, xf)) <= 1 &&
              Ulps(elem::Atan2(x, y), std::atan2(x, y)) <= 1 && Ulps(elem::Atan2(xf, yf), std::atan2(xf, yf)) <= 1;
    if (!ok && ++bad <= 5) ADD_FAILURE() << "x " << x << " y " << y << " xf " << xf << " yf " << yf;
  }

  // atan2 of positions and directions; pow as the expression operator sees it.
  bad = 0;
  for (int i = 0; i < kCount; ++i) {
    float y = rng.UniformF(-2000, 2000), x = rng.UniformF(-2000, 2000);
    // Rounding the exponent gives an integer for the negative base, where pow has a real result;
    // non-integer exponents meet only non-negative bases.
    float base = rng.UniformF(0, 100), exponent = rng.UniformF(-12, 12), integer = std::round(exponent);
    // Scaling x by 1e-3 makes the ratio y/x far larger, pushing atan2 towards plus or minus pi/2.
    bool ok = Ulps(elem::Atan2(y, x), std::atan2(y, x)) <= 1 && Ulps(elem::Atan2(y, 1e-3f * x), std::atan2(y, 1e-3f * x)) <= 1 &&
              Ulps(elem::Pow(base, exponent), std::pow(base, exponent)) <= 1 &&
              Ulps(elem::Pow(-base, integer), std::pow(-base, integer)) <= 1 &&
              Ulps(elem::Atan2(double{y}, double{x}), std::atan2(double{y}, double{x})) <= 1;
    if (!ok && ++bad <= 5) ADD_FAILURE() << "y " << y << " x " << x << " base " << base << " exponent " << exponent;
  }
}

// One hash of the bits of every function over a fixed sweep of arguments (special
// values, subnormals, all magnitudes). Every system must give this same number: a
// difference means a replay recorded on one system would not play the same on another.
// It changes only when the functions change on purpose, and recorded replays with it.
TEST(Elementary, TheSameBitsOnEverySystem) {
  std::uint64_t hash = 0xcbf29ce484222325;
  auto mix = [&](std::uint64_t v) {
    // XORs in each byte of a 64-bit value, lowest first, and multiplies by a fixed constant after
    // each, so every result bit reaches the hash.
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3;
  };
  // Every NaN mixes as 1, so systems that differ only in a NaN's sign or payload still agree.
  auto d = [&](double v) { mix(std::isnan(v) ? 1 : std::bit_cast<std::uint64_t>(v)); };
  // Float bits are widened to 64, so four zero bytes are mixed after each float's own.
  auto f = [&](float v) { mix(std::isnan(v) ? 1 : std::bit_cast<std::uint32_t>(v)); };
  Random rng{2024};
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t bits = rng.Next();
    // wide is a raw bit pattern, so it may be any double, including infinities, NaN and
    // subnormals; small lies between -10 and 10.
    const double wide = std::bit_cast<double>(bits), small = rng.Uniform(-10, 10);
    // The float wide value reuses the top half of the same 64 bits.
    const float wideF = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32)), smallF = static_cast<float>(small);
    for (double x : {wide, small}) {
      d(elem::Sin(x)), d(elem::Cos(x)), d(elem::Tan(x)), d(elem::Atan(x)), d(elem::Exp(x)), d(elem::Log(x));
      d(elem::Atan2(x, small)), d(elem::Atan2(small, x));
    }
    for (float x : {wideF, smallF}) {
      f(elem::Sin(x)), f(elem::Cos(x)), f(elem::Tan(x)), f(elem::Atan(x)), f(elem::Exp(x)), f(elem::Log(x));
      // Pow is hashed in float only, as it is checked in float only above.
      f(elem::Atan2(x, smallF)), f(elem::Atan2(smallF, x)), f(elem::Pow(x, smallF)), f(elem::Pow(smallF, x));
    }
  }
  // The expected value is fixed, and a change in any bit of any hashed result changes the hash.
  EXPECT_EQ(hash, 0x8acfc5c39b8f2f66u) << std::hex << hash;
}

}  // namespace
