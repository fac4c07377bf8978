/*
 * Builds the standard transform matrices and does the 4x4 algebra on them, all as float arrays
 * m[row][col] used with row vectors, so translation sits in row 3 and a product a * b applies a
 * first. Rotation and projection builders take their sines, cosines and tangents from elem, so the
 * same angle gives the same bits on every build. Determinant and Inverse share one set of 2x2
 * minors. The Transform overloads multiply a row vector by the matrix and differ only in the w
 * they supply or divide by.
 */
#include "math/matrix.h"

#include <cmath>

#include "math/elementary.h"
#include "math/plane.h"

// m starts zeroed by its member initialiser, so only the diagonal needs setting.
Matrix Matrix::Identity() {
  Matrix r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Matrix Matrix::Translation(float x, float y, float z) {
  Matrix r = Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Matrix::Scaling(float x, float y, float z) {
  Matrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  r.m[3][3] = 1;
  return r;
}

// For a row vector, y' = y c - z s and z' = y s + z c, so at angle pi/2 the point (0, 1, 0) goes
// to (0, c, s), about (0, 0, 1).
Matrix Matrix::RotationX(float angle) {
  float c = elem::Cos(angle), s = elem::Sin(angle);
  Matrix r = Identity();
  r.m[1][1] = c; r.m[1][2] = s;
  r.m[2][1] = -s; r.m[2][2] = c;
  return r;
}

Matrix Matrix::RotationY(float angle) {
  float c = elem::Cos(angle), s = elem::Sin(angle);
  Matrix r = Identity();
  r.m[0][0] = c; r.m[0][2] = -s;
  r.m[2][0] = s; r.m[2][2] = c;
  return r;
}

Matrix Matrix::RotationZ(float angle) {
  float c = elem::Cos(angle), s = elem::Sin(angle);
  Matrix r = Identity();
  r.m[0][0] = c; r.m[0][1] = s;
  r.m[1][0] = -s; r.m[1][1] = c;
  return r;
}

Matrix Matrix::RotationAxis(const Vector3& axis, float angle) {
  Vector3 v = ::Normalize(axis);
  float c = elem::Cos(angle), s = elem::Sin(angle), t = 1 - c;
  Matrix r = Identity();
  r.m[0][0] = t * v.x * v.x + c;
  r.m[0][1] = t * v.x * v.y + s * v.z;
  r.m[0][2] = t * v.x * v.z - s * v.y;
  r.m[1][0] = t * v.x * v.y - s * v.z;
  r.m[1][1] = t * v.y * v.y + c;
  r.m[1][2] = t * v.y * v.z + s * v.x;
  r.m[2][0] = t * v.x * v.z + s * v.y;
  r.m[2][1] = t * v.y * v.z - s * v.x;
  r.m[2][2] = t * v.z * v.z + c;
  return r;
}

// z is the unit view direction, and x and y complete a basis by cross products. Storing them as
// columns makes p * r give the point's coordinates along each, and row 3 subtracts eye's own
// coordinates so that eye maps to the origin.
Matrix Matrix::LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  Vector3 z = ::Normalize(at - eye);
  Vector3 x = ::Normalize(Cross(up, z));
  Vector3 y = Cross(z, x);
  Matrix r;
  r.m[0][0] = x.x; r.m[0][1] = y.x; r.m[0][2] = z.x;
  r.m[1][0] = x.y; r.m[1][1] = y.y; r.m[1][2] = z.y;
  r.m[2][0] = x.z; r.m[2][1] = y.z; r.m[2][2] = z.z;
  r.m[3][0] = -Dot(x, eye); r.m[3][1] = -Dot(y, eye); r.m[3][2] = -Dot(z, eye);
  r.m[3][3] = 1;
  return r;
}

// Row 2 and column 3 give w = view z and z' = zf (z - zn) / (zf - zn), with m[3][3] left at 0.
// After dividing by w, z = zn maps to 0 and z = zf maps to zf / zf = 1.
Matrix Matrix::PerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
  float ys = 1.0f / elem::Tan(fovY / 2), xs = ys / aspect;
  Matrix r;
  r.m[0][0] = xs;
  r.m[1][1] = ys;
  r.m[2][2] = zf / (zf - zn);
  r.m[2][3] = 1;
  r.m[3][2] = -zn * zf / (zf - zn);
  return r;
}

Matrix Matrix::OrthoLH(float w, float h, float zn, float zf) {
  Matrix r = Identity();
  r.m[0][0] = 2 / w;
  r.m[1][1] = 2 / h;
  r.m[2][2] = 1 / (zf - zn);
  r.m[3][2] = zn / (zn - zf);
  return r;
}

// x' = 2x / (r - l) + (l + r) / (l - r) sends x = l to -1 and x = r to 1, and y does the same with
// b and t.
Matrix Matrix::OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
  Matrix o = Identity();
  o.m[0][0] = 2 / (r - l);
  o.m[1][1] = 2 / (t - b);
  o.m[2][2] = 1 / (zf - zn);
  o.m[3][0] = (l + r) / (l - r);
  o.m[3][1] = (t + b) / (b - t);
  o.m[3][2] = zn / (zn - zf);
  return o;
}

// r = d I - p l with d = p . light, so a point q maps to d q - (q . p) light. Its dot with p is d
// (q . p) - (q . p) d = 0, so the image lies on the plane, on the line through q and the light.
Matrix Matrix::Shadow(const Vector4& light, const Plane& plane) {
  Plane p = Normalize(plane);
  float d = Dot(p, light);
  const float pv[4] = {p.a, p.b, p.c, p.d};
  const float lv[4] = {light.x, light.y, light.z, light.w};
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = (i == j ? d : 0.0f) - pv[i] * lv[j];
  return r;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

Matrix Transpose(const Matrix& a) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

namespace {

// Cofactor expansion by 2x2 sub-determinants; shared by Determinant and Inverse.
struct Minors {
  // s holds the 2x2 determinants of rows 0 and 1, and c those of rows 2 and 3, one for each pair
  // of columns. c[5 - i] uses the two columns that s[i] leaves out, which is how Det pairs them in
  // a Laplace expansion along rows 0 and 1.
  float s[6], c[6];
  explicit Minors(const Matrix& a) {
    const auto& m = a.m;
    s[0] = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    s[1] = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    s[2] = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    s[3] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    s[4] = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    s[5] = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    c[5] = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    c[4] = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    c[3] = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    c[2] = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    c[1] = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    c[0] = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  }
  float Det() const {
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};

}  // namespace

float Determinant(const Matrix& a) { return Minors(a).Det(); }

bool Inverse(const Matrix& a, Matrix& out) {
  Minors n(a);
  float det = n.Det();
  // A zero, infinite or NaN determinant returns before out is written.
  if (det == 0 || !std::isfinite(det)) return false;
  const float* s = n.s;
  const float* c = n.c;
  const auto& m = a.m;
  float k = 1.0f / det;
  Matrix r;
  // Each entry is the cofactor at the mirrored position, built from the shared minors, times
  // 1/det.
  r.m[0][0] = (m[1][1] * c[5] - m[1][2] * c[4] + m[1][3] * c[3]) * k;
  r.m[0][1] = (-m[0][1] * c[5] + m[0][2] * c[4] - m[0][3] * c[3]) * k;
  r.m[0][2] = (m[3][1] * s[5] - m[3][2] * s[4] + m[3][3] * s[3]) * k;
  r.m[0][3] = (-m[2][1] * s[5] + m[2][2] * s[4] - m[2][3] * s[3]) * k;
  r.m[1][0] = (-m[1][0] * c[5] + m[1][2] * c[2] - m[1][3] * c[1]) * k;
  r.m[1][1] = (m[0][0] * c[5] - m[0][2] * c[2] + m[0][3] * c[1]) * k;
  r.m[1][2] = (-m[3][0] * s[5] + m[3][2] * s[2] - m[3][3] * s[1]) * k;
  r.m[1][3] = (m[2][0] * s[5] - m[2][2] * s[2] + m[2][3] * s[1]) * k;
  r.m[2][0] = (m[1][0] * c[4] - m[1][1] * c[2] + m[1][3] * c[0]) * k;
  r.m[2][1] = (-m[0][0] * c[4] + m[0][1] * c[2] - m[0][3] * c[0]) * k;
  r.m[2][2] = (m[3][0] * s[4] - m[3][1] * s[2] + m[3][3] * s[0]) * k;
  r.m[2][3] = (-m[2][0] * s[4] + m[2][1] * s[2] - m[2][3] * s[0]) * k;
  r.m[3][0] = (-m[1][0] * c[3] + m[1][1] * c[1] - m[1][2] * c[0]) * k;
  r.m[3][1] = (m[0][0] * c[3] - m[0][1] * c[1] + m[0][2] * c[0]) * k;
  r.m[3][2] = (-m[3][0] * s[3] + m[3][1] * s[1] - m[3][2] * s[0]) * k;
  r.m[3][3] = (m[2][0] * s[3] - m[2][1] * s[1] + m[2][2] * s[0]) * k;
  out = r;
  return true;
}

Vector4 Transform(const Vector4& v, const Matrix& a) {
  const auto& m = a.m;
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
          v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
          v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3]};
}

Vector4 Transform(const Vector3& v, const Matrix& m) { return Transform(Vector4{v.x, v.y, v.z, 1}, m); }

Vector3 TransformCoord(const Vector3& v, const Matrix& m) {
  Vector4 r = Transform(v, m);
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 TransformNormal(const Vector3& v, const Matrix& m) {
  // With w = 0, row 3 drops out, so translation does not move directions.
  Vector4 r = Transform(Vector4{v.x, v.y, v.z, 0}, m);
  return {r.x, r.y, r.z};
}
