// Every translation mode with its end condition.
#include <gtest/gtest.h>

#include <functional>

#include "motion/translation_interpolator.h"

namespace {

// Each case starts from a fresh interpolator, runs its setup, steps the given number of times,
// then checks the position and the mode; the table uses mode 1 linear, 2 spring, 3 ease, 4 steer,
// 5 free and 0 idle.
struct TranslationCase {
  const char* name;
  std::function<void(TranslationInterpolator&)> setup;
  int steps;
  Vector3 position;
  int mode;
};

// This lets gtest print the case by its name.
void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class TranslationModes : public testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationModes, EndsWhereExpected) {
  const TranslationCase& c = GetParam();
  TranslationInterpolator t;
  c.setup(t);
  for (int i = 0; i < c.steps; ++i) t.Step();
  EXPECT_NEAR(t.position.x, c.position.x, 1e-4f);
  EXPECT_NEAR(t.position.y, c.position.y, 1e-4f);
  EXPECT_NEAR(t.position.z, c.position.z, 1e-4f);
  EXPECT_EQ(t.mode, c.mode);
}

// Linear to (4,8,0) over 4 steps is halfway at step 2 and lands at step 4 with mode 0. An n of
// zero or below lands on the next step. Ease with coefficient 0.2 is at 0.2*3*3 = 1.8 after 3
// steps and at 10 - 1.8 = 8.2 after 7. A clamped acceleration of 0.5 moves 0.5 in one step, and
// two steps at max speed 0.25 also reach 0.5. Free with speed decay 0.5 moves 8*0.5 = 4 and then
// 2, which is 6. A free speed limit of 1 scales (3,0,4) down to (0.6,0,0.8).
const TranslationCase kCases[] = {
    {"linear_midway", [](auto& t) { t.StartLinear({4, 8, 0}, 4); }, 2, {2, 4, 0}, 1},
    {"linear_lands_on_step_n", [](auto& t) { t.StartLinear({4, 8, 0}, 4); }, 4, {4, 8, 0}, 0},
    {"linear_n0_next_step", [](auto& t) { t.StartLinear({5, 0, -5}, 0); }, 1, {5, 0, -5}, 0},
    {"linear_negative_n_next_step", [](auto& t) { t.StartLinear({1, 2, 3}, -7); }, 1, {1, 2, 3}, 0},
    // Ease n=10: coefficient = 10 / 50 = 0.2, nine moved steps, stops at 10 - 0.2.
    {"ease_stops_one_short", [](auto& t) { t.StartEase({10, 0, 0}, 10); }, 10, {9.8f, 0, 0}, 0},
    {"ease_first_half_quadratic", [](auto& t) { t.StartEase({10, 0, 0}, 10); }, 3, {1.8f, 0, 0}, 3},
    {"ease_second_half_from_target", [](auto& t) { t.StartEase({10, 0, 0}, 10); }, 7, {8.2f, 0, 0}, 3},
    {"ease_n1_does_not_move", [](auto& t) { t.StartEase({10, 0, 0}, 1); }, 1, {0, 0, 0}, 0},
    // Spring: a = (target - p) * decay - v; decay 1 gives a dead-beat jump to the target.
    {"spring_deadbeat", [](auto& t) { t.distanceDecay = 1; t.StartSpring({3, 0, 0}, 5); }, 1, {3, 0, 0}, 2},
    {"spring_time_limit_ends", [](auto& t) { t.distanceDecay = 1; t.StartSpring({3, 0, 0}, 5); }, 5, {3, 0, 0}, 0},
    {"spring_max_accelerate", [](auto& t) { t.distanceDecay = 1; t.maxAccelerate = 0.5f; t.StartSpring({3, 0, 0}, 9); }, 1, {0.5f, 0, 0}, 2},
    {"spring_max_speed", [](auto& t) { t.distanceDecay = 1; t.maxSpeed = 0.25f; t.StartSpring({3, 0, 0}, 9); }, 2, {0.5f, 0, 0}, 2},
    {"spring_nonpositive_limits_unlimited", [](auto& t) { t.distanceDecay = 1; t.maxSpeed = 0; t.maxAccelerate = -1; t.StartSpring({3, 0, 0}, 9); }, 1, {3, 0, 0}, 2},
    {"steer_like_spring", [](auto& t) { t.distanceDecay = 0.5f; t.StartSteer({4, 0, 0}, 9); }, 1, {2, 0, 0}, 4},
    {"steer_time_limit_ends", [](auto& t) { t.distanceDecay = 0.5f; t.StartSteer({4, 0, 0}, 2); }, 3, {2, 0, 0}, 0},
    {"free_moves_forever", [](auto& t) { t.StartFree({1, 0, 2}); }, 100, {100, 0, 200}, 5},
    {"free_accelerates", [](auto& t) { t.accelerate = {1, 0, 0}; t.StartFree({}); }, 3, {6, 0, 0}, 5},
    {"free_speed_decay", [](auto& t) { t.speedDecay = 0.5f; t.StartFree({8, 0, 0}); }, 2, {6, 0, 0}, 5},
    {"free_speed_limit", [](auto& t) { t.maxSpeed = 1; t.StartFree({3, 0, 4}); }, 5, {3, 0, 4}, 5},
    {"idle_does_nothing", [](auto& t) { t.velocity = {1, 1, 1}; }, 5, {0, 0, 0}, 0},
};

// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(Motion, TranslationModes, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After landing, the velocity stays at (4,8,0)/4 = (1,2,0), yet the two extra steps do not move
// the position.
TEST(Translation, LinearKeepsLastVelocityAfterLanding) {
  TranslationInterpolator t;
  t.StartLinear({4, 8, 0}, 4);
  for (int i = 0; i < 6; ++i) t.Step();
  EXPECT_EQ(t.velocity, (Vector3{1, 2, 0}));
  EXPECT_EQ(t.position, (Vector3{4, 8, 0}));
}

TEST(Translation, LinearWithNonPositiveNLeavesZeroVelocity) {
  TranslationInterpolator t;
  t.velocity = {9, 9, 9};
  // With an n of zero or below, the velocity is zeroed at once rather than divided by n.
  t.StartLinear({1, 0, 0}, 0);
  EXPECT_EQ(t.velocity, Vector3{});
}

TEST(Translation, EaseRecordsVelocityAndAcceleration) {
  TranslationInterpolator t;
  t.StartEase({10, 0, 0}, 10);
  t.Step();
  // After these two steps the velocity is 0.8 - 0.2 = 0.6, and the acceleration is that velocity
  // minus the previous one, 0.6 - 0.2 = 0.4.
  t.Step();  // 0.2 -> 0.8
  EXPECT_NEAR(t.velocity.x, 0.6f, 1e-5f);
  EXPECT_NEAR(t.accelerate.x, 0.4f, 1e-5f);
}

TEST(Translation, SteerDoesNotStoreAcceleration) {
  TranslationInterpolator t;
  t.accelerate = {7, 7, 7};
  t.distanceDecay = 0.5f;
  // Steer moves like spring but leaves the stored acceleration alone, while spring stores (4 - 0)
  // * 0.5 - 0 = 2.
  t.StartSteer({4, 0, 0}, 9);
  t.Step();
  EXPECT_EQ(t.accelerate, (Vector3{7, 7, 7}));
  TranslationInterpolator s;
  s.distanceDecay = 0.5f;
  s.StartSpring({4, 0, 0}, 9);
  s.Step();
  EXPECT_EQ(s.accelerate, (Vector3{2, 0, 0}));
}

// When the time limit ends a spring, the position and velocity stay as they are rather than
// jumping to the target.
TEST(Translation, SpringEndKeepsPositionAndVelocity) {
  TranslationInterpolator t;
  t.distanceDecay = 0.25f;
  t.StartSpring({8, 0, 0}, 2);
  t.Step();  // a = 2, v = 2, p = 2
  t.Step();  // counter 2 >= 2: stop where it is
  EXPECT_EQ(t.position, (Vector3{2, 0, 0}));
  EXPECT_EQ(t.velocity, (Vector3{2, 0, 0}));
  EXPECT_EQ(t.mode, 0);
}

TEST(Translation, FreeDecaysScalarSpeedToo) {
  TranslationInterpolator t;
  t.scalarSpeed = 4;
  // Free stepping scales the scalar speed by 1 - decay as well: 4 * 0.75 = 3.
  t.speedDecay = 0.25f;
  t.StartFree({});
  t.Step();
  EXPECT_FLOAT_EQ(t.scalarSpeed, 3.0f);
}

}  // namespace
