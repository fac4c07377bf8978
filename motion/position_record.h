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

  // Rotates by a, b, c in the object's own frame before the present orientation and
  // reads the three angles back out of the result.
  void RelativeRotate(float a, float b, float c);
  // Faces the record along its velocity (Z untouched).
  void TurnToVelocity();

  const Vector3& Position() const { return translation.position; }
};

// The record the Position commands and variables act on; null when none.
using CurrentPosition = CurrentObject<PositionRecord>;
