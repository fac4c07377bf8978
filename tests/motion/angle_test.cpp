// Angle channel modes, the shorter way through +-pi, and the wrap rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "motion/angle_interpolator.h"

namespace {

// Each case gives a start angle, a setup that picks the mode, a step count, and the angle, mode
// and speed expected afterwards.
struct AngleCase {
  const char* name;
  float initial;
  std::function<void(AngleInterpolator&)> setup;
  int steps;
  float angle;
  int mode;
  float speed;
};

class AngleModes : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleModes, EndsWhereExpected) {
  const AngleCase& c = GetParam();
  AngleInterpolator a;
  a.SetAngle(c.initial);
  c.setup(a);
  // Every mode is driven only by Step, once per simulated frame.
  for (int i = 0; i < c.steps; ++i) a.Step();
  EXPECT_NEAR(a.angle, c.angle, 1e-4f);
  EXPECT_EQ(a.mode, c.mode);
  EXPECT_NEAR(a.speed, c.speed, 1e-4f);
}

// 2π minus 6: going from -3 to 3 the short way is 0.2832 downward across -π, not 6 upward.
constexpr float kShort = 6.2831855f - 6.0f;  // the short way from -3 to 3

const AngleCase kCases[] = {
    {"linear_lands_on_target", 0, [](auto& a) { a.StartLinear(1.0f, 4); }, 4, 1.0f, 0, 0.25f},
    {"linear_midway", 0, [](auto& a) { a.StartLinear(1.0f, 4); }, 2, 0.5f, 1, 0.25f},
    {"linear_n0_next_step", 0.5f, [](auto& a) { a.StartLinear(-1.0f, 0); }, 1, -1.0f, 0, 0},
    // -3 -> 3 goes down through -pi: starts at 3.2832, never wrapped until the end.
    {"linear_short_way_through_pi", -3.0f, [](auto& a) { a.StartLinear(3.0f, 10); }, 10, 3.0f, 0, -kShort / 10},
    {"linear_short_way_not_wrapped_midway", -3.0f, [](auto& a) { a.StartLinear(3.0f, 10); }, 3, 3.0f + kShort * 0.7f, 1, -kShort / 10},
    {"linear_short_way_other_side", 3.0f, [](auto& a) { a.StartLinear(-3.0f, 4); }, 4, -3.0f, 0, kShort / 4},
    // Ease n=10 from 0 to 1: coefficient 0.02, ends at 0.98.
    {"ease_stops_one_short", 0, [](auto& a) { a.StartEase(1.0f, 10); }, 10, 0.98f, 0, 0.06f},
    {"ease_first_half", 0, [](auto& a) { a.StartEase(1.0f, 10); }, 2, 0.08f, 3, 0.06f},
    {"spring_deadbeat", 0, [](auto& a) { a.distanceDecay = 1; a.StartSpring(1.0f, 5); }, 1, 1.0f, 2, 1.0f},
    {"spring_end_keeps_speed", 0, [](auto& a) { a.distanceDecay = 0.5f; a.StartSpring(1.0f, 2); }, 2, 0.5f, 0, 0.5f},
    {"spring_max_accelerate", 0, [](auto& a) { a.distanceDecay = 1; a.maxAccelerate = 0.1f; a.StartSpring(1.0f, 5); }, 2, 0.3f, 2, 0.2f},
    {"spring_max_speed", 0, [](auto& a) { a.distanceDecay = 1; a.maxSpeed = 0.1f; a.StartSpring(1.0f, 5); }, 3, 0.3f, 2, 0.1f},
    {"spring_nonpositive_limits_unlimited", 0, [](auto& a) { a.distanceDecay = 1; a.maxSpeed = -1; a.maxAccelerate = 0; a.StartSpring(1.0f, 5); }, 1, 1.0f, 2, 1.0f},
    {"steer_end_zeroes_speed", 0, [](auto& a) { a.distanceDecay = 0.5f; a.StartSteer(1.0f, 2); }, 2, 0.5f, 0, 0},
    {"free_wraps", 3.0f, [](auto& a) { a.StartFree(0.5f); }, 1, 3.5f - 6.2831855f, 5, 0.5f},
    {"free_decay_and_accelerate", 0, [](auto& a) { a.accelerate = 1; a.speedDecay = 0.5f; a.StartFree(1.0f); }, 1, 1.0f, 5, 1.0f},
    {"free_speed_clamp", 0, [](auto& a) { a.maxSpeed = 0.2f; a.StartFree(-1.0f); }, 2, -0.4f, 5, -0.2f},
};

// The case name becomes the test name, so a failure points straight at its row.
INSTANTIATE_TEST_SUITE_P(Motion, AngleModes, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
  float in;
  float out;
};

// SetAngle both wraps the angle and stops any motion: after StartFree the mode still returns to 0
// and the speed to 0.
TEST(AngleChannel, SetAngleWraps) {
  // SetAngle keeps both π and -π as given. 20 is reduced by three whole turns.
  const WrapCase cases[] = {
      {4.0f, -2.2831855f}, {-4.0f, 2.2831855f}, {3.1415927f, 3.1415927f},
      {-3.1415927f, -3.1415927f}, {20.0f, 20.0f - 3 * 6.2831855f}, {0.0f, 0.0f},
      {500.0f, -2.654418f},  // stepped like the math functions, not a remainder (-2.6548386)
  };
  for (const auto& c : cases) {
    AngleInterpolator a;
    a.StartFree(1.0f);
    a.SetAngle(c.in);
    EXPECT_NEAR(a.angle, c.out, 1e-4f) << c.in;
    EXPECT_EQ(a.mode, 0);
    EXPECT_EQ(a.speed, 0.0f);
  }
}

TEST(AngleChannel, HugeAnglesStayFinite) {
  AngleInterpolator a;
  a.SetAngle(1e9f);  // must not spin forever
  EXPECT_LE(std::fabs(a.angle), 3.1415927f);
  float w = angle::WrapPi(-1e9f);
  EXPECT_TRUE(w >= -3.1415927f && w < 3.1415927f);
  a.SetAngle(1e11f);  // beyond the wrap range: kept
  EXPECT_EQ(a.angle, 1e11f);
}

TEST(AngleMath, WrapPiRange) {
  // WrapPi uses the half-open range [-π, π), so π comes back as -π, unlike SetAngle above.
  const WrapCase cases[] = {
      {3.1415927f, -3.1415927f}, {-3.1415927f, -3.1415927f}, {6.0f, 6.0f - 6.2831855f},
      {2e10f, 0.0f}, {-2e10f, 0.0f},
  };
  // The looser 1e-3 tolerance covers float error in the large inputs.
  for (const auto& c : cases) EXPECT_NEAR(angle::WrapPi(c.in), c.out, 1e-3f) << c.in;
}

}  // namespace
