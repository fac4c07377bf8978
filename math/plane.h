// Planes a*x + b*y + c*z + d = 0; the normal (a, b, c) points to the positive side.
#pragma once
#include "math/vector.h"

struct Plane {
  float a = 0, b = 0, c = 0, d = 0;
  friend bool operator==(const Plane&, const Plane&) = default;
};

// Scales so that (a, b, c) has unit length; a zero normal gives the zero plane.
Plane Normalize(const Plane& p);
// Signed distance for a normalised plane.
inline float DotCoord(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }
inline float DotNormal(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z; }
inline float Dot(const Plane& p, const Vector4& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d * v.w; }
Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
// Where the line through p0 and p1 meets the plane; false when parallel.
bool IntersectLine(const Plane& p, const Vector3& p0, const Vector3& p1, Vector3& out);
