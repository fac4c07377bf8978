#include "motion/position_record.h"

#include <cmath>

PositionRecord::~PositionRecord() { CurrentObject<PositionRecord>::Forget(this); }

void PositionRecord::RebuildRotation() {
  rotation = Matrix::RotationZ(rotationZ.angle) * Matrix::RotationX(-rotationX.angle) *
             Matrix::RotationY(rotationY.angle);
}

void PositionRecord::RebuildWorld() {
  const Vector3& p = translation.position;
  world = rotation * Matrix::Translation(p.x, p.y, p.z);
}

void PositionRecord::Step() {
  if (motionType == kFree) {
    translation.Step();
    rotationX.Step();
    rotationY.Step();
    rotationZ.Step();
    RebuildMatrices();
  } else if (motionType == kHeading) {
    rotationX.Step();
    rotationY.Step();
    rotationZ.Step();
    RebuildRotation();
    translation.scalarSpeed += translation.scalarAccelerate;
    // (0, 0, s) * R is s times the third row of R.
    const float* forward = rotation.m[2];
    float s = translation.scalarSpeed;
    float a = translation.scalarAccelerate;
    translation.velocity = {forward[0] * s, forward[1] * s, forward[2] * s};
    translation.accelerate = {forward[0] * a, forward[1] * a, forward[2] * a};
    translation.Step();
    RebuildWorld();
  }
}

void PositionRecord::RelativeRotate(float a, float b, float c) {
  Matrix m = Matrix::RotationZ(c) * Matrix::RotationX(a) * Matrix::RotationY(-b) * rotation;
  const float* f = m.m[2];
  float ry = angle::WrapPi(motion::Atan2(f[0], f[2]));
  float rx = angle::WrapPi(motion::Atan2(f[1], std::sqrt(f[0] * f[0] + f[2] * f[2])));
  Matrix m2 = m * Matrix::RotationY(-ry) * Matrix::RotationX(rx);
  const float* u = m2.m[1];
  float rz = -angle::WrapPi(motion::Atan2(u[0], u[1]));
  rotationX.SetAngle(rx);
  rotationY.SetAngle(ry);
  rotationZ.SetAngle(rz);
  rotation = m;
}

void PositionRecord::TurnToVelocity() {
  const Vector3& v = translation.velocity;
  rotationY.SetAngle(motion::Atan2(v.x, v.z));
  rotationX.SetAngle(motion::Atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
}
