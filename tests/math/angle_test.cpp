// The two angle wraps side by side: both step by the period with a float kept after
// every step, and take the remainder only where a float step stops changing the value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/angle.h"

namespace {

constexpr float kPi = angle::kPi;
constexpr float kTwoPi = angle::kTwoPi;

struct WrapCase {
  const char* what;
  float in;
  float wrapPi;   // WrapPi: [-pi, pi), 0 beyond 1e10
  float channel;  // WrapChannel(in, 2 pi, pi): [-pi, pi], kept beyond 1e10
};

TEST(AngleWrap, BothRulesOnOneTable) {
  const WrapCase cases[] = {
      {"zero", 0.0f, 0.0f, 0.0f},
      {"inside", 3.0f, 3.0f, 3.0f},
      {"one period up", 4.0f, 4.0f - kTwoPi, 4.0f - kTwoPi},
      {"just past -pi", -3.2f, -3.2f + kTwoPi, -3.2f + kTwoPi},
      {"+pi exactly", kPi, -kPi, kPi},  // the only value the two rules treat apart
      {"-pi exactly", -kPi, -kPi, -kPi},
      // Stepped 79 times; a remainder would give -2.6548386.
      {"500", 500.0f, -2.654418f, -2.654418f},
      {"-500", -500.0f, 2.654418f, 2.654418f},
      // Stepped 159155 times with the rounding of each step; a remainder gives -0.385392.
      {"1e6", 1e6f, 2.722609f, 2.722609f},
      {"-1e6", -1e6f, -2.722609f, -2.722609f},
      // 2^27: the last binade where a float step of 2 pi still changes the value.
      {"2^27 stepped", 134217728.0f, -2.560607f, -2.560607f},
      // 2^27 + 16: a step rounds back to the same value, so the remainder is taken.
      {"2^27+16 remainder", 134217744.0f, -1.1698852f, -1.1698852f},
      {"-2^27-16 remainder", -134217744.0f, 1.1698852f, 1.1698852f},
      {"1e10 still wrapped", 1e10f, -2.3244214f, -2.3244214f},
      {"-1e10 still wrapped", -1e10f, 2.3244214f, 2.3244214f},
      {"past 1e10", 1.0000001e10f, 0.0f, 1.0000001e10f},
      {"past -1e10", -1.0000001e10f, 0.0f, -1.0000001e10f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(angle::WrapPi(c.in), c.wrapPi, 2e-6f) << c.what;
    EXPECT_NEAR(angle::WrapChannel(c.in, kTwoPi, kPi), c.channel, 2e-6f) << c.what;
  }
}

TEST(AngleWrap, ResultsStayInRange) {
  for (float in : {7.0f, -7.0f, 1e5f, -1e5f, 2.5e8f, -2.5e8f, 9.9e9f}) {
    const float w = angle::WrapPi(in);
    EXPECT_TRUE(w >= -kPi && w < kPi) << in << " -> " << w;
    const float c = angle::WrapChannel(in, kTwoPi, kPi);
    EXPECT_TRUE(c >= -kPi && c <= kPi) << in << " -> " << c;
  }
}

TEST(AngleWrap, OddInputsNeitherHangNorInvent) {
  EXPECT_TRUE(std::isnan(angle::WrapPi(std::nanf(""))));
  EXPECT_TRUE(std::isnan(angle::WrapChannel(std::nanf(""), kTwoPi, kPi)));
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(angle::WrapPi(inf), 0.0f);
  EXPECT_EQ(angle::WrapChannel(-inf, kTwoPi, kPi), -inf);
  // A channel without a usable period or range keeps its angle.
  EXPECT_EQ(angle::WrapChannel(100.0f, 0.0f, kPi), 100.0f);
  EXPECT_EQ(angle::WrapChannel(100.0f, -kTwoPi, kPi), 100.0f);
  EXPECT_EQ(angle::WrapChannel(100.0f, kTwoPi, -1.0f), 100.0f);
  // Other periods: a half-turn channel.
  EXPECT_NEAR(angle::WrapChannel(2.0f, kPi, kPi / 2), 2.0f - kPi, 1e-6f);
}

}  // namespace
