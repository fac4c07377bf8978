// The Position commands and variables on the current record.
#include <gtest/gtest.h>

#include <cmath>

#include "motion/position_record.h"
#include "world/position_commands.h"

namespace pos = world::position;

namespace {

// Each test gets a fresh record as the current one. It is cleared again afterwards, so the global
// never points at a destroyed record.
class PositionCommands : public testing::Test {
 protected:
  void SetUp() override { CurrentPosition::Set(&record); }
  void TearDown() override { CurrentPosition::Set(nullptr); }
  // Copies up to five values into a zeroed array and passes their count, as a script call would.
  // Slots that were not given stay 0.
  void Move(std::initializer_list<float> args) {
    float a[5] = {};
    int n = 0;
    for (float v : args) a[n++] = v;
    pos::MoveXYZ(a, n);
  }
  PositionRecord record;
};

TEST_F(PositionCommands, MoveModes) {
  // The first value picks the mode. Mode 0 places the record at the next three values.
  Move({0, 1, 2, 3, 0});
  EXPECT_EQ(record.Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(record.translation.mode, 0);
  Move({1, 5, 2, 3, 4});
  EXPECT_EQ(record.translation.mode, 1);
  EXPECT_EQ(record.translation.velocity, (Vector3{1, 0, 0}));
  Move({3, 0, 0, 0, 10.9f});  // n truncates to 10
  EXPECT_EQ(record.translation.stepCount, 10);
  Move({9, 7, 7, 7, 7});  // unknown mode: nothing
  // Mode 9 is ignored, so the mode set by the previous call (3) remains.
  EXPECT_EQ(record.translation.mode, 3);
}

TEST_F(PositionCommands, FreeMotionWithFourAndFiveArguments) {
  // With four values, mode 5 takes (3,0,4) as the velocity and its length, 5, as the scalar speed.
  Move({5, 3, 0, 4});
  EXPECT_EQ(record.translation.mode, 5);
  EXPECT_EQ(record.translation.velocity, (Vector3{3, 0, 4}));
  EXPECT_FLOAT_EQ(record.translation.scalarSpeed, 5);
  // With a fifth value, the direction is scaled to that speed: (3,0,4)/5*10 = (6,0,8).
  Move({5, 3, 0, 4, 10});
  EXPECT_NEAR(record.translation.velocity.x, 6, 1e-5f);
  EXPECT_NEAR(record.translation.velocity.z, 8, 1e-5f);
  EXPECT_FLOAT_EQ(record.translation.scalarSpeed, 10);
  Move({5, 0, 0, 0, 10});  // no direction: still, but with the scalar speed
  EXPECT_EQ(record.translation.velocity, Vector3{});
  EXPECT_FLOAT_EQ(record.translation.scalarSpeed, 10);
}

TEST_F(PositionCommands, ResumeAndStop) {
  record.translation.velocity = {1, 2, 3};
  // Mode 6 resumes free motion with the velocity already stored. Mode 7 stops and zeroes the
  // velocity.
  Move({6, 0, 0, 0, 0});
  EXPECT_EQ(record.translation.mode, 5);
  EXPECT_EQ(record.translation.velocity, (Vector3{1, 2, 3}));
  Move({7, 0, 0, 0, 0});
  EXPECT_EQ(record.translation.mode, 0);
  EXPECT_EQ(record.translation.velocity, Vector3{});
}

TEST_F(PositionCommands, SetAccelerateOneOrThreeArguments) {
  float three[3] = {0, 3, 4};
  // Three values set the acceleration vector (0,3,4), whose length 5 becomes the scalar.
  pos::SetAccelerate(three, 3);
  EXPECT_FLOAT_EQ(record.translation.scalarAccelerate, 5);
  float one[3] = {10, 99, 99};
  // One value sets only the scalar and rescales the stored direction: (0,3,4)/5*10 = (0,6,8). A
  // zero direction stays zero.
  pos::SetAccelerate(one, 1);
  EXPECT_FLOAT_EQ(record.translation.scalarAccelerate, 10);
  EXPECT_NEAR(record.translation.accelerate.y, 6, 1e-5f);
  EXPECT_NEAR(record.translation.accelerate.z, 8, 1e-5f);
  record.translation.accelerate = {};
  pos::SetAccelerate(one, 1);
  EXPECT_EQ(record.translation.accelerate, Vector3{});
}

TEST_F(PositionCommands, RotateModes) {
  // The first argument to Rotate picks the axis (0 X, 1 Y, 2 Z). Here the values are mode 1,
  // target 3 and 10 steps.
  float a[3] = {1, 3.0f, 10};
  pos::SetRotY(-3.0f);
  pos::Rotate(1, a, 3);  // the short way through +-pi
  // Going from -3 to 3 directly is +6, but the shorter way is -(2pi-6), about -0.283. Spread over
  // 10 steps, that gives a speed of about -0.0283.
  EXPECT_NEAR(record.rotationY.speed, -(6.2831855f - 6.0f) / 10, 1e-5f);
  float free[3] = {5, 0.25f, 0};
  pos::Rotate(2, free, 3);
  EXPECT_EQ(record.rotationZ.mode, 5);
  EXPECT_FLOAT_EQ(record.rotationZ.speed, 0.25f);
  float stop[3] = {7, 0, 0};
  // Mode 7 stops the rotation but keeps its speed, which is why mode 6 resumes at 0.25.
  pos::Rotate(2, stop, 3);
  EXPECT_EQ(record.rotationZ.mode, 0);
  EXPECT_FLOAT_EQ(record.rotationZ.speed, 0.25f);
  float resume[3] = {6, 0, 0};
  pos::Rotate(2, resume, 3);
  EXPECT_EQ(record.rotationZ.mode, 5);
  float none[3] = {0, 1, 1};
  pos::Rotate(0, none, 3);
  EXPECT_EQ(record.rotationX.mode, 0);
}

TEST_F(PositionCommands, RotVariableWrapsStopsAndRebuilds) {
  record.rotationX.StartFree(1.0f);
  // 4 is beyond pi, so it wraps to 4 - 2pi, about -2.283. The setter also stops a free rotation
  // and zeroes its speed.
  pos::SetRotX(4.0f);
  EXPECT_NEAR(pos::GetRotX(), -2.2831855f, 1e-5f);
  EXPECT_EQ(record.rotationX.mode, 0);
  EXPECT_EQ(record.rotationX.speed, 0.0f);
  // Unlike the position setters, setting an angle rebuilds the rotation and world matrices
  // immediately.
  Matrix r = Matrix::RotationX(2.2831855f);
  EXPECT_NEAR(record.rotation.m[1][1], r.m[1][1], 1e-5f);
  EXPECT_NEAR(record.world.m[1][2], r.m[1][2], 1e-5f);
}

TEST_F(PositionCommands, ScalarVariables) {
  pos::SetX(1);
  pos::SetY(2);
  pos::SetZ(3);
  pos::SetSpeedZ(4);
  pos::SetRotateSpeedY(0.5f);
  EXPECT_EQ(record.Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(record.world.m[3][0], 0.0f);  // matrices follow at the next step
  EXPECT_FLOAT_EQ(pos::GetSpeedZ(), 4);
  EXPECT_FLOAT_EQ(pos::GetRotateSpeedY(), 0.5f);
}

// With no current record, every command and setter does nothing and every getter reads 0,
// including the border check.
TEST(PositionCommandsNoRecord, DoNothingAndReadZero) {
  CurrentPosition::Set(nullptr);
  float a[5] = {0, 1, 2, 3, 4};
  pos::MoveXYZ(a, 5);
  pos::Rotate(0, a, 3);
  pos::SetX(5);
  pos::SetRotX(1);
  pos::AngleTurnToSpeed(a, 0);
  pos::RelativeRotateXYZ(a, 3);
  EXPECT_EQ(pos::GetX(), 0.0f);
  EXPECT_EQ(pos::GetRotY(), 0.0f);
  EXPECT_EQ(pos::CheckInSceneBoarder(), 0.0f);
}

}  // namespace
