// The motion state of every moving object: translation, three angle channels and the
// matrices built from them. Owners step it once per logic step.
#pragma once
#include "math/matrix.h"
#include "motion/angle_interpolator.h"
#include "motion/translation_interpolator.h"
#include "shell/current.h"

struct PositionRecord {
  enum : int { kFree = 0, kHeading = 1 };

  int motionType = kFree;  // any other value: the record is not stepped
  TranslationInterpolator translation;
  AngleInterpolator rotationX;  // pitch, enters the matrix negated
  AngleInterpolator rotationY;  // yaw
  AngleInterpolator rotationZ;  // roll
  // Outputs, rebuilt from the angles and the position. Code that writes one of them
  // directly calls MatricesWritten(), or the next rebuild may keep what it finds.
  Matrix world = Matrix::Identity();     // rotation * T(position)
  Matrix rotation = Matrix::Identity();  // RotZ(rz) * RotX(-rx) * RotY(ry)

  PositionRecord() = default;
  PositionRecord(const PositionRecord&) = default;
  PositionRecord& operator=(const PositionRecord&) = default;
  // Forgets the current-record reference if it points here (shell/current.h).
  ~PositionRecord();

  // Heading-driven records move along their local +Z at the scalar speed; their
  // translation must be in mode 5 to move at all.
  void Step();
  void RebuildRotation();
  void RebuildWorld();  // from the present rotation matrix
  void RebuildMatrices() { RebuildRotation(); RebuildWorld(); }
  // The matrices no longer follow from what they were built from.
  void MatricesWritten() { built_.flags = 0; }

  // Rotates by a, b, c in the object's own frame before the present orientation and
  // reads the three angles back out of the result.
  void RelativeRotate(float a, float b, float c);
  // Faces the record along its velocity (Z untouched).
  void TurnToVelocity();

  const Vector3& Position() const { return translation.position; }

 private:
  // What the matrices were last built from, bit for bit: a rebuild from the same inputs
  // keeps them, and an angle that did not change keeps its sine and cosine.
  struct Built {
    // kClosed: the rotation was written out in closed form (its last row and column are
    // exactly (0, 0, 0, 1)).
    enum : unsigned char { kRotation = 1, kWorld = 2, kTrig = 4, kClosed = 8 };
    unsigned bits[3] = {};  // rx, ry, rz
    float cos[3] = {}, sin[3] = {};  // of -rx, ry, rz
    unsigned position[3] = {};  // x, y, z
    unsigned char flags = 0;
  };
  Built built_;

  void StepAngles();
};

// The record the Position commands and variables act on; null when none.
using CurrentPosition = CurrentObject<PositionRecord>;
