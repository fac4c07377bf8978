// Step rules of the scalar, colour and vector interpolators.
#include <gtest/gtest.h>

#include "motion/color_interpolator.h"
#include "motion/scalar_interpolator.h"
#include "motion/vector_interpolator.h"

namespace {

// One row: a setup that starts the interpolator, the number of steps, and the value and speed
// expected afterwards.
struct ScalarCase {
  const char* name;
  void (*setup)(ScalarInterpolator&);
  int steps;
  float value;
  float speed;
};

TEST(ScalarInterpolator, StepRules) {
  // In the linear rows, 0 to 8 over 4 steps moves 2 per step. The fifth step leaves the value at 8
  // with speed 0. A step count of 0 starts nothing, so the value stays at 1.
  const ScalarCase cases[] = {
      {"set_stays", [](auto& s) { s.Set(3); }, 5, 3, 0},
      {"linear_midway", [](auto& s) { s.Set(0); s.StartLinear(8, 4); }, 1, 2, 2},
      {"linear_end", [](auto& s) { s.Set(0); s.StartLinear(8, 4); }, 4, 8, 2},
      {"linear_after_end_speed_zero", [](auto& s) { s.Set(0); s.StartLinear(8, 4); }, 5, 8, 0},
      {"linear_n0_nothing", [](auto& s) { s.Set(1); s.StartLinear(8, 0); }, 3, 1, 0},
      {"chase_clamps_acceleration", [](auto& s) { s.Set(0); s.StartChase(10, 1, 100, 2, 50); }, 2, 6, 4},
      {"chase_clamps_speed", [](auto& s) { s.Set(0); s.StartChase(10, 1, 3, 100, 50); }, 2, 6, 3},
      // Limits are always applied: a limit of 1e10 is just a big limit, 0 freezes.
      {"chase_zero_limit_freezes", [](auto& s) { s.Set(0); s.StartChase(10, 1, 0, 100, 50); }, 3, 0, 0},
      {"chase_after_limit_stays", [](auto& s) { s.Set(0); s.StartChase(10, 0.5f, 100, 100, 1); }, 3, 5, 0},
  };
  // Each row starts from a new interpolator, so no state carries between cases.
  for (const auto& c : cases) {
    ScalarInterpolator s;
    c.setup(s);
    for (int i = 0; i < c.steps; ++i) s.Step();
    EXPECT_FLOAT_EQ(s.value, c.value) << c.name;
    EXPECT_FLOAT_EQ(s.speed, c.speed) << c.name;
  }
}

// The default colour is opaque black in mode 0, and stepping without a started fade leaves it
// unchanged.
TEST(ColorInterpolator, ConstructedOpaqueBlack) {
  ColorInterpolator c;
  EXPECT_EQ(c.current, (Color4{0, 0, 0, 1}));
  EXPECT_EQ(c.mode, 0);
  c.Step();
  EXPECT_EQ(c.current, (Color4{0, 0, 0, 1}));
}

struct ColorCase {
  const char* name;
  void (*setup)(ColorInterpolator&);
  int steps;
  Color4 current;
};

TEST(ColorInterpolator, StepRules) {
  // Exponential with factor 0.5 covers half the remaining distance per step: 0.5, then 0.75. At
  // its step limit of 3 it lands exactly on the target. From the default black, the fade to white
  // changes alpha nothing, since it is already 1.
  const ColorCase cases[] = {
      {"linear_midway", [](auto& c) { c.StartLinear({0, 0, 0, 0}, {1, 0.5f, 0, 1}, 4); }, 2, {0.5f, 0.25f, 0, 0.5f}},
      {"linear_lands_on_step_n", [](auto& c) { c.StartLinear({0, 0, 0, 0}, {1, 0.5f, 0, 1}, 4); }, 4, {1, 0.5f, 0, 1}},
      {"from_current_n0_at_once", [](auto& c) { c.StartLinearFromCurrent({1, 1, 1, 1}, 0); }, 0, {1, 1, 1, 1}},
      {"from_current", [](auto& c) { c.StartLinearFromCurrent({1, 1, 1, 1}, 2); }, 1, {0.5f, 0.5f, 0.5f, 1}},
      {"exponential", [](auto& c) { c.StartExponential({0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, 10); }, 2, {0.75f, 0.75f, 0.75f, 0.75f}},
      {"exponential_limit_lands", [](auto& c) { c.StartExponential({0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, 3); }, 3, {1, 1, 1, 1}},
      {"set", [](auto& c) { c.Set({0.2f, 0.3f, 0.4f, 0.5f}); }, 3, {0.2f, 0.3f, 0.4f, 0.5f}},
  };
  for (const auto& k : cases) {
    ColorInterpolator c;
    k.setup(c);
    for (int i = 0; i < k.steps; ++i) c.Step();
    EXPECT_FLOAT_EQ(c.current.r, k.current.r) << k.name;
    EXPECT_FLOAT_EQ(c.current.g, k.current.g) << k.name;
    EXPECT_FLOAT_EQ(c.current.b, k.current.b) << k.name;
    EXPECT_FLOAT_EQ(c.current.a, k.current.a) << k.name;
  }
}

// After the fade ends, the mode stays 1 and each step writes the target again.
TEST(ColorInterpolator, FinishedFadeKeepsWritingTarget) {
  ColorInterpolator c;
  c.StartLinear({0, 0, 0, 0}, {1, 1, 1, 1}, 2);
  for (int i = 0; i < 3; ++i) c.Step();
  c.current = {0, 0, 0, 0};  // someone else wrote the colour
  c.Step();
  EXPECT_EQ(c.current, (Color4{1, 1, 1, 1}));
  EXPECT_EQ(c.mode, 1);
}

// Three steps from the origin to (3, 6, 9) move (1, 2, 3) each. The last step leaves the velocity
// at zero.
TEST(VectorInterpolator, LinearEndsWithZeroVelocity) {
  VectorInterpolator v;
  v.StartLinear({0, 0, 0}, {3, 6, 9}, 3);
  v.Step();
  EXPECT_EQ(v.current, (Vector3{1, 2, 3}));
  v.Step();
  v.Step();
  EXPECT_EQ(v.current, (Vector3{3, 6, 9}));
  EXPECT_EQ(v.velocity, Vector3{});
}

TEST(VectorInterpolator, ChaseReachesTargetByHalfLimitPlusOne) {
  const int limits[] = {1, 2, 5, 10, 11};
  for (int n : limits) {
    VectorInterpolator v;
    v.StartChase({0, 0, 0}, {100, 0, 0}, 0.01f, 1.0f, 0.1f, n);
    // For example, n = 10 and n = 11 both need 6 steps, and n = 1 needs 1.
    for (int i = 0; i < n / 2 + 1; ++i) v.Step();
    EXPECT_EQ(v.current, (Vector3{100, 0, 0})) << n;
  }
}

TEST(VectorInterpolator, ChaseLimitsAccelerationAndSpeed) {
  VectorInterpolator v;
  v.StartChase({0, 0, 0}, {0, 0, 100}, 1.0f, 1.5f, 1.0f, 100);
  v.Step();  // a = 100 -> 1
  EXPECT_EQ(v.current, (Vector3{0, 0, 1}));
  EXPECT_EQ(v.counter, 2);  // a chase step advances the counter twice
  v.Step();  // v = 2 -> 1.5
  EXPECT_EQ(v.current, (Vector3{0, 0, 2.5f}));
}

TEST(VectorInterpolator, ChaseNonPositiveAccelerationBecomes9999) {
  VectorInterpolator v;
  // A non-positive acceleration limit is replaced by 9999, so the chase is not frozen.
  v.StartChase({}, {1, 0, 0}, 1, 10, 0, 10);
  EXPECT_EQ(v.maxAccelerate, 9999.0f);
}

// Owners (the camera) take "counter not above N" as still moving: once a move has
// landed, the counter must pass N and stay there, in either mode.
TEST(VectorInterpolator, CounterPassesStepCountOnceLanded) {
  // For mode 2 with n = 4, three chase steps would add 6 to the counter, but it holds at 5 = n +
  // 1. Mode 1 with n = 0 also reaches 1 after one step.
  struct Case {
    int mode, n, steps;
  } cases[] = {{1, 0, 1}, {1, 3, 4}, {1, 3, 40}, {2, 4, 3}, {2, 5, 40}};
  for (const Case& k : cases) {
    VectorInterpolator v;
    if (k.mode == 1) v.StartLinear({}, {3, 0, 0}, k.n);
    else v.StartChase({}, {3, 0, 0}, 0.5f, 10, 10, k.n);
    for (int i = 0; i < k.steps; ++i) v.Step();
    EXPECT_EQ(v.current, (Vector3{3, 0, 0})) << k.mode << " " << k.n;
    EXPECT_EQ(v.counter, k.n + 1) << k.mode << " " << k.n;
  }
}

}  // namespace
