// Whole records: matrices, the heading-driven type, relative rotation, turning to speed.
#include <gtest/gtest.h>

#include <cmath>

#include "motion/position_record.h"

namespace {

// All sixteen entries are compared with an absolute tolerance, and each failure names its row and
// column.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, float tol = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << r << "," << c;
}

TEST(PositionRecord, FreeTypeBuildsWorldFromAngles) {
  PositionRecord p;
  p.translation.StartFree({1, 2, 3});
  p.rotationX.angle = 0.3f;
  p.rotationY.angle = -0.7f;
  p.rotationZ.angle = 1.1f;
  p.Step();
  // The expected rotation negates the X and Y angles but not Z, in the product order Z, X, Y, and
  // the world matrix applies it before the translation.
  Matrix r = Matrix::RotationZ(1.1f) * Matrix::RotationX(-0.3f) * Matrix::RotationY(-0.7f);
  ExpectMatrixNear(p.rotation, r);
  ExpectMatrixNear(p.world, r * Matrix::Translation(1, 2, 3));
}

TEST(PositionRecord, HeadingDrivenMovesAlongLocalZ) {
  PositionRecord p;
  p.motionType = PositionRecord::kHeading;
  p.rotationY.SetAngle(1.5707964f);  // facing +X
  p.translation.scalarSpeed = 2;
  p.translation.StartFree({});
  for (int i = 0; i < 3; ++i) p.Step();
  EXPECT_NEAR(p.Position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(p.Position().z, 0.0f, 1e-4f);
  EXPECT_NEAR(p.world.m[3][0], 6.0f, 1e-4f);
}

TEST(PositionRecord, HeadingDrivenScalarAcceleration) {
  PositionRecord p;
  p.motionType = PositionRecord::kHeading;
  // Starting from speed 0, one step raises scalarSpeed to 1, and the position takes velocity 1
  // plus acceleration 1, which is z = 2.
  p.translation.scalarAccelerate = 1;
  p.translation.StartFree({});
  p.Step();  // speed 1; velocity (0,0,1) + acceleration (0,0,1)
  EXPECT_NEAR(p.Position().z, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(p.translation.scalarSpeed, 1.0f);
}

TEST(PositionRecord, HeadingDrivenIdleTranslationTurnsButStays) {
  PositionRecord p;
  p.motionType = PositionRecord::kHeading;
  p.translation.scalarSpeed = 5;
  // The translation is never started, so speed 5 moves nothing, while the free yaw of 0.1 per step
  // adds up to 0.4 over four steps.
  p.rotationY.StartFree(0.1f);
  for (int i = 0; i < 4; ++i) p.Step();
  EXPECT_EQ(p.Position(), Vector3{});
  EXPECT_NEAR(p.rotationY.angle, 0.4f, 1e-5f);
}

TEST(PositionRecord, OtherMotionTypesAreNotStepped) {
  PositionRecord p;
  // The free translation is set up, but motion type 7 is not stepped, so the position stays at the
  // origin.
  p.motionType = 7;
  p.translation.StartFree({1, 0, 0});
  p.Step();
  EXPECT_EQ(p.Position(), Vector3{});
}

struct Orientation {
  float rx, ry, rz;
};
struct RelativeCase {
  Orientation from;
  float a, b, c;
};

TEST(PositionRecord, RelativeRotateMatchesAnglesItReports) {
  // Besides the starts at zero, the cases start near yaw plus or minus pi, where the reported
  // angles have to wrap.
  const RelativeCase cases[] = {
      {{0, 0, 0}, 0, 0.5f, 0},      {{0, 0, 0}, 0.4f, 0, 0},     {{0, 0, 0}, 0, 0, 0.6f},
      {{0.2f, 1.0f, -0.3f}, 0.1f, 0.2f, 0.3f}, {{-0.5f, 3.0f, 0.4f}, 0.7f, -1.2f, 0.2f},
      {{0.1f, -2.9f, 2.5f}, -0.3f, 0.4f, -1.0f},
  };
  for (const auto& k : cases) {
    PositionRecord p;
    p.rotationX.SetAngle(k.from.rx);
    p.rotationY.SetAngle(k.from.ry);
    p.rotationZ.SetAngle(k.from.rz);
    // This brings p.rotation up to date with the set angles, so the expected matrix is composed
    // from the real starting orientation.
    p.RebuildMatrices();
    // The relative turn is applied in the record's own frame, before its current rotation: Z by c,
    // X by a, Y by minus b.
    Matrix expected = Matrix::RotationZ(k.c) * Matrix::RotationX(k.a) * Matrix::RotationY(-k.b) * p.rotation;
    p.RelativeRotate(k.a, k.b, k.c);
    ExpectMatrixNear(p.rotation, expected);
    Matrix fromAngles = p.rotation;
    p.RebuildRotation();  // the reported angles rebuild the same orientation
    ExpectMatrixNear(p.rotation, fromAngles);
    EXPECT_EQ(p.rotationX.mode, 0);
  }
}

TEST(PositionRecord, RelativeRotateSimpleYaw) {
  PositionRecord p;
  p.rotationY.StartFree(0.2f);
  // The angle is still 0, because StartFree set only the turning; afterwards the angle is -0.5 and
  // the speed is zeroed.
  p.RelativeRotate(0, 0.5f, 0);  // own-frame yaw of -b
  EXPECT_NEAR(p.rotationY.angle, -0.5f, 1e-5f);
  EXPECT_NEAR(p.rotationX.angle, 0.0f, 1e-5f);
  EXPECT_NEAR(p.rotationZ.angle, 0.0f, 1e-5f);
  EXPECT_EQ(p.rotationY.speed, 0.0f);
}

struct TurnCase {
  Vector3 velocity;
  float rx, ry;
};

TEST(PositionRecord, AngleTurnToSpeed) {
  // A velocity of (1,0,1) gives a yaw of pi/4 and (0,0,-1) gives pi; straight up gives a pitch of
  // pi/2, (0,-1,1) gives -pi/4, zero velocity leaves both at 0, and the roll is never touched.
  const TurnCase cases[] = {
      {{1, 0, 1}, 0, 0.7853982f},
      {{0, 0, -1}, 0, 3.1415927f},
      {{0, 1, 0}, 1.5707964f, 0},
      {{0, -1, 1}, -0.7853982f, 0},
      {{0, 0, 0}, 0, 0},
  };
  for (const auto& k : cases) {
    PositionRecord p;
    p.rotationZ.SetAngle(0.25f);
    p.translation.velocity = k.velocity;
    p.TurnToVelocity();
    EXPECT_NEAR(p.rotationX.angle, k.rx, 1e-5f);
    EXPECT_NEAR(p.rotationY.angle, k.ry, 1e-5f);
    EXPECT_FLOAT_EQ(p.rotationZ.angle, 0.25f);
  }
}

TEST(PositionRecord, CurrentReferenceClearedWhenRecordDies) {
  {
    PositionRecord p;
    CurrentPosition::Set(&p);
    EXPECT_EQ(CurrentPosition::Get(), &p);
  }
  EXPECT_EQ(CurrentPosition::Get(), nullptr);
  PositionRecord keep;
  CurrentPosition::Set(&keep);
  { PositionRecord other; }
  EXPECT_EQ(CurrentPosition::Get(), &keep);
  // The shared reference is cleared here, so no later test sees it pointing at a record that has
  // gone.
  CurrentPosition::Set(nullptr);
}

}  // namespace
