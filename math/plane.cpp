/*
 * Normalises planes, builds them from points and normals, and intersects lines with them.
 */
#include "math/plane.h"

#include <cmath>

Plane Normalize(const Plane& p) {
  float n = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (n == 0) return {};
  return {p.a / n, p.b / n, p.c / n, p.d / n};
}

Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal) {
  return {normal.x, normal.y, normal.z, -Dot(point, normal)};
}

Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
  return PlaneFromPointNormal(a, Normalize(Cross(b - a, c - a)));
}

bool IntersectLine(const Plane& p, const Vector3& p0, const Vector3& p1, Vector3& out) {
  Vector3 dir = p1 - p0;
  float den = DotNormal(p, dir);
  if (den == 0) return false;
  // DotCoord is linear in the point, so t solves DotCoord(p0) + t den = 0. Here t = 0 gives p0 and
  // t = 1 gives p1.
  float t = -DotCoord(p, p0) / den;
  out = p0 + dir * t;
  return true;
}
