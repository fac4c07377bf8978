// 4x4 matrices in the row-vector convention: a point p maps to p * M, and A * B applies
// A first. Constructors follow the Direct3D 9 extension library's formulas exactly.
#pragma once
#include "math/vector.h"

struct Plane;

struct Matrix {
  float m[4][4] = {};

  static Matrix Identity();
  static Matrix Translation(float x, float y, float z);
  static Matrix Scaling(float x, float y, float z);
  static Matrix RotationX(float angle);
  static Matrix RotationY(float angle);
  static Matrix RotationZ(float angle);
  // Rotation about an arbitrary axis through the origin; the axis need not be unit length.
  static Matrix RotationAxis(const Vector3& axis, float angle);
  // Left-handed view matrix looking from eye at at.
  static Matrix LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
  // Left-handed perspective projection: vertical field of view in radians, depth to 0..1.
  static Matrix PerspectiveFovLH(float fovY, float aspect, float zn, float zf);
  static Matrix OrthoLH(float w, float h, float zn, float zf);
  static Matrix OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf);
  // Flattens geometry onto plane as seen from light (w = 0 directional, w = 1 point).
  static Matrix Shadow(const Vector4& light, const Plane& plane);

  Vector3 TranslationPart() const { return {m[3][0], m[3][1], m[3][2]}; }
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

Matrix Multiply(const Matrix& a, const Matrix& b);
inline Matrix operator*(const Matrix& a, const Matrix& b) { return Multiply(a, b); }
Matrix Transpose(const Matrix& a);
float Determinant(const Matrix& a);
// False (out untouched) when a is singular.
bool Inverse(const Matrix& a, Matrix& out);

// (v, 1) * M divided by the resulting w.
Vector3 TransformCoord(const Vector3& v, const Matrix& m);
// (v, 0) * M: directions, no translation.
Vector3 TransformNormal(const Vector3& v, const Matrix& m);
// (v, 1) * M, keeping w.
Vector4 Transform(const Vector3& v, const Matrix& m);
Vector4 Transform(const Vector4& v, const Matrix& m);
