/*
 * Steps a PositionRecord and rebuilds its rotation and world matrices only when their inputs
 * change. RebuildRotation keeps the angles' bit patterns and their sines and cosines in built_, so
 * only channels whose angle changed recompute trig; RebuildWorld compares the position bits the
 * same way. Heading records derive their velocity from the rotation's forward row, so the rotation
 * is rebuilt before the translation steps. Finite inputs use the closed-form builders, others fall
 * back to matrix products.
 */
#include "motion/position_record.h"
#include "motion/record_matrices.h"

#include <bit>
#include <cmath>

#include "math/elementary.h"

// Clears the current-record reference so the Position commands cannot act on a destroyed record.
PositionRecord::~PositionRecord() { CurrentObject<PositionRecord>::Forget(this); }

void PositionRecord::RebuildRotation() {
  const float angles[3] = {rotationX.angle, rotationY.angle, rotationZ.angle};
  // Bit patterns are compared rather than float values, so +0 and -0 count as a change and an
  // unchanged NaN angle counts as unchanged.
  const unsigned bits[3] = {std::bit_cast<unsigned>(angles[0]), std::bit_cast<unsigned>(angles[1]),
                            std::bit_cast<unsigned>(angles[2])};
  const bool trig = built_.flags & Built::kTrig;
  const bool changed[3] = {!trig || bits[0] != built_.bits[0], !trig || bits[1] != built_.bits[1],
                           !trig || bits[2] != built_.bits[2]};
  // Returns early only when trig is cached, no angle changed and a rotation was built.
  if (!changed[0] && !changed[1] && !changed[2] && (built_.flags & Built::kRotation)) return;
  // Sines and cosines of the angles that changed (X enters negated).
  if (changed[0]) {
    built_.cos[0] = elem::Cos(-angles[0]);
    built_.sin[0] = elem::Sin(-angles[0]);
  }
  if (changed[1]) {
    built_.cos[1] = elem::Cos(angles[1]);
    built_.sin[1] = elem::Sin(angles[1]);
  }
  if (changed[2]) {
    built_.cos[2] = elem::Cos(angles[2]);
    built_.sin[2] = elem::Sin(angles[2]);
  }
  for (int i = 0; i < 3; ++i) built_.bits[i] = bits[i];
  // Assigning the flags rather than OR-ing them also clears kWorld and kClosed, so RebuildWorld
  // recomputes against this rotation.
  built_.flags = Built::kTrig | Built::kRotation;  // the world follows the new rotation
  if (motion::FiniteBits(bits[0]) && motion::FiniteBits(bits[1]) && motion::FiniteBits(bits[2])) {
    motion::ClosedRotation(built_.cos, built_.sin, rotation);
    built_.flags |= Built::kClosed;
  } else {
    // kClosed stays clear here, so RebuildWorld will take the general product as well.
    rotation = Matrix::RotationZ(angles[2]) * Matrix::RotationX(-angles[0]) * Matrix::RotationY(angles[1]);
  }
}

void PositionRecord::RebuildWorld() {
  const Vector3& p = translation.position;
  const unsigned bits[3] = {std::bit_cast<unsigned>(p.x), std::bit_cast<unsigned>(p.y), std::bit_cast<unsigned>(p.z)};
  // Skips the rebuild when a world exists and the position bits are unchanged.
  if ((built_.flags & Built::kWorld) && bits[0] == built_.position[0] && bits[1] == built_.position[1] &&
      bits[2] == built_.position[2])
    return;
  // A rotation built in closed form has the shape the closed world relies on.
  if ((built_.flags & Built::kClosed) && motion::FiniteBits(bits[0]) && motion::FiniteBits(bits[1]) &&
      motion::FiniteBits(bits[2]))
    motion::ClosedWorld(rotation, p, world);
  else
    world = rotation * Matrix::Translation(p.x, p.y, p.z);
  for (int i = 0; i < 3; ++i) built_.position[i] = bits[i];
  built_.flags |= Built::kWorld;
}

// Idle channels (mode 0) do nothing when stepped: not even called.
void PositionRecord::StepAngles() {
  if (rotationX.mode != 0) rotationX.Step();
  if (rotationY.mode != 0) rotationY.Step();
  if (rotationZ.mode != 0) rotationZ.Step();
}

void PositionRecord::Step() {
  if (motionType == kFree) {
    if (translation.mode != 0) translation.Step();
    StepAngles();
    RebuildMatrices();
  } else if (motionType == kHeading) {
    StepAngles();
    RebuildRotation();
    // The scalar speed gains its acceleration before use; with a forward row of (0, 0, 1) and
    // speed 2 the velocity becomes (0, 0, 2).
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
  // The new matrix is read back into angles: yaw from the forward row's x and z, pitch from its y
  // against the horizontal length, and roll from the up row after undoing yaw and pitch.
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
  // The composed matrix is kept as the rotation instead of being rebuilt from the three angles
  // read back.
  rotation = m;
  MatricesWritten();
}

void PositionRecord::TurnToVelocity() {
  const Vector3& v = translation.velocity;
  // A zero velocity gives 0 for both angles through the Atan2 guard; SetAngle also stops both
  // channels.
  rotationY.SetAngle(motion::Atan2(v.x, v.z));
  rotationX.SetAngle(motion::Atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
}
