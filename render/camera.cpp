/*
 * Keeps the scene camera's inputs in interpolators and derives everything else from them in
 * Rebuild. Each Set function starts a move in one of three modes and rebuilds at once. Step
 * advances every interpolator and rebuilds only when one was running before the step. Rebuild
 * forms direction, up and right from eye, look-at and roll. It then builds view and projection
 * around a randomly shaken look-at point and extracts six normalised frustum planes and a box
 * around the eye. The frustum tests and screen mappings read only these derived values, so they
 * see the camera as of the last Rebuild, on a virtual 640x480 screen.
 */
#include "render/camera.h"

#include <algorithm>

#include "math/angle.h"
#include "math/elementary.h"
#include "script/random.h"

namespace {

// Set at once, like a scalar set: counts as moving for one more step, then rests.
void Place(VectorInterpolator& v, const Vector3& p) { v.StartLinear(p, p, 0); }

// Mode 0 places the value, mode 1 starts a linear move from the current value and mode 2 starts a
// chase. Any other mode leaves v untouched, though the callers still rebuild.
void Move(VectorInterpolator& v, int mode, const Vector3& p, int frames, float gain, float maxSpeed,
          float maxAccel) {
  if (mode == 0) Place(v, p);
  else if (mode == 1) v.StartLinear(v.current, p, frames);
  else if (mode == 2) v.StartChase(v.current, p, gain, maxSpeed, maxAccel, frames);
}

// Scalar and vector values count as running up to and including the step where counter equals
// stepCount. Angles count while counter is below stepCount in the linear to steer modes, and
// always in free mode.
bool Running(const ScalarInterpolator& s) { return s.counter <= s.stepCount; }
bool Running(const VectorInterpolator& v) { return v.counter <= v.stepCount; }
bool Running(const AngleInterpolator& a) {
  return (a.mode >= motion::kLinear && a.mode <= motion::kSteer && a.counter < a.stepCount) || a.mode == motion::kFree;
}

// Rand() % 20000 - 10000 spans -10000..9999, which scales to [-1, 0.9999) of the amplitude. With
// amplitude 5 the offset lies between -5 and 4.9995.
float ShakeOffset(float amplitude) {
  return amplitude * static_cast<float>(script::Rand() % 20000 - 10000) * 0.0001f;
}

// With row vectors times the matrix, clip x, y, z and w are the dot products with columns 0 to 3,
// so each column sum or difference below is a plane that is non-negative inside.
Plane Column(const Matrix& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; }
Plane Add(const Plane& a, const Plane& b) { return {a.a + b.a, a.b + b.b, a.c + b.c, a.d + b.d}; }
Plane Sub(const Plane& a, const Plane& b) { return {a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d}; }

}  // namespace

CCamera::CCamera(float aspectRatio) {
  Place(eye, {0, 100, -80});
  Place(lookAt, {0, 0, 0});
  roll.wrapPeriod = angle::kTwoPi;
  roll.halfPeriod = angle::kPi;
  roll.SetAngle(0);
  viewAngle.Set(0.9424778f);
  aspect.Set(aspectRatio);
  shake.Set(0);
}

bool CCamera::Changing() const {
  return Running(eye) || Running(lookAt) || Running(viewAngle) || Running(aspect) || Running(shake) ||
         Running(roll);
}

// Changing is taken before stepping, so the step that lands a move on its target still rebuilds.
// Checking afterwards would leave the final position unbuilt.
void CCamera::Step() {
  bool changing = Changing();
  eye.Step();
  lookAt.Step();
  roll.Step();
  viewAngle.Step();
  aspect.Step();
  shake.Step();
  if (changing) Rebuild();
}

void CCamera::Rebuild() {
  const Vector3& e = eye.current;
  const Vector3& at = lookAt.current;
  float amp = shake.value;
  // One draw per axis, x then y then z.
  float sx = ShakeOffset(amp), sy = ShakeOffset(amp), sz = ShakeOffset(amp);
  Vector3 shaken{at.x + sx, at.y + sy, at.z + sz};
  // Up and right first, from this rebuild's own direction, so the view never rolls
  // by the difference between the last direction and this one.
  Vector3 d = at - e;
  direction = d;
  // When the view is level, up is world up and roll is not applied. When it looks straight up or
  // down, no side vector can be formed, so up and right keep what the last rebuild set.
  if (d.y == 0) {
    up = {0, 1, 0};
  } else if (!(d.x == 0 && d.z == 0)) {
    // side is horizontal and perpendicular to d, because its dot product with d is -dx·dy·dz +
    // dz·dx·dy = 0. Roll turns it about d, and up is d × s. Example d = (0,-1,1): side (1,0,0), up
    // ∝ (0,1,1).
    Vector3 side{-d.y * d.z, 0, d.x * d.y};
    Vector3 s = TransformCoord(side, Matrix::RotationAxis(d, roll.angle));
    Vector3 u = Cross(d, s);
    direction = Normalize(d);
    up = Normalize(u);
    // The sign of side follows d.y, so when looking upward d × s points down. Example d = (0,1,1)
    // gives (0,-1,1), and negating it restores an upward tilt.
    if (direction.y > 0) {
      up = -up;
      s = -s;
    }
    right = -Normalize(s);
  }
  // The view aims at the shaken point, but direction, up, right and the box come from the unshaken
  // one.
  view = Matrix::LookAtLH(e, shaken, up);
  projection = Matrix::PerspectiveFovLH(viewAngle.value, aspect.value, nearRange, farRange);
  viewProjection = view * projection;

  const Matrix& m = viewProjection;
  Plane c1 = Column(m, 0), c2 = Column(m, 1), c3 = Column(m, 2), c4 = Column(m, 3);
  // Normalising each plane makes DotCoord a true distance, which SphereInFrustum compares with a
  // radius.
  planes[kPlaneLeft] = Normalize(Add(c4, c1));
  planes[kPlaneRight] = Normalize(Sub(c4, c1));
  planes[kPlaneBottom] = Normalize(Add(c4, c2));
  planes[kPlaneTop] = Normalize(Sub(c4, c2));
  planes[kPlaneNear] = Normalize(Add(c4, c3));
  planes[kPlaneFar] = Normalize(Sub(c4, c3));

  // h is the half-height at the far range and w the matching half-width. The box covers the eye
  // and the four points offset from it by ±h along up and ±w along right. Example: aspect 4/3 and
  // h = 100 give w ≈ 133.3.
  float h = elem::Tan(viewAngle.value / 2) * farRange, w = aspect.value * h;
  boxMin = boxMax = e;
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-1.0f, 1.0f}) {
      Vector3 q = e + up * (a * h) + right * (b * w);
      boxMin = {std::min(boxMin.x, q.x), std::min(boxMin.y, q.y), std::min(boxMin.z, q.z)};
      boxMax = {std::max(boxMax.x, q.x), std::max(boxMax.y, q.y), std::max(boxMax.z, q.z)};
    }
  }
}

// Rebuilding here makes the derived values current before the next Step.
void CCamera::SetPosition(int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel) {
  Move(eye, mode, p, frames, gain, maxSpeed, maxAccel);
  Rebuild();
}

void CCamera::SetLookAt(int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel) {
  Move(lookAt, mode, p, frames, gain, maxSpeed, maxAccel);
  Rebuild();
}

void CCamera::SetRoll(int mode, float angle, int frames, float gain, float maxSpeed, float maxAccel) {
  if (mode == 0) {
    roll.SetAngle(angle);
    // Zeroing both counts ends any running linear or spring roll; counter < stepCount is then
    // false.
    roll.counter = roll.stepCount = 0;
  } else if (mode == 1) {
    roll.StartLinear(angle, frames);
  } else if (mode == 2) {
    // The chase limits are stored on roll before StartSpring reads them.
    roll.distanceDecay = gain;
    roll.maxSpeed = maxSpeed;
    roll.maxAccelerate = maxAccel;
    roll.StartSpring(angle, frames);  // limits of 0 or less mean none
  }
  Rebuild();
}

void CCamera::SetViewAngle(int mode, float angle, int frames, float gain, float maxSpeed, float maxAccel) {
  if (mode == 0) viewAngle.Set(angle);
  else if (mode == 1) viewAngle.StartLinear(angle, frames);
  else if (mode == 2) viewAngle.StartChase(angle, gain, maxSpeed, maxAccel, frames);
  Rebuild();
}

void CCamera::SetNear(float distance) {
  nearRange = distance;
  Rebuild();
}

void CCamera::SetFar(float distance) {
  farRange = distance;
  Rebuild();
}

// The shake starts at full amplitude and falls linearly to 0. There is no rebuild here: shake now
// counts as running, so Step rebuilds.
void CCamera::Shake(float amplitude, int frames) {
  shake.Set(amplitude);
  shake.StartLinear(0, frames);
}

Vector2 CCamera::MapToScreen(const Vector3& p) const {
  if (DotCoord(planes[kPlaneNear], p) < 0) return {-255, -255};
  Vector3 q = TransformCoord(p, viewProjection);
  // Clip -1..1 maps to 0..640 across and to 480..0 down, so clip (0,0) is (320,240) and clip y = 1
  // is the top row.
  return {(q.x + 1) * 0.5f * 640, (1 - q.y) * 0.5f * 480};
}

Vector3 CCamera::MapScreenToPlaneY(float sx, float sy, float height) const {
  Matrix inv;
  if (!Inverse(viewProjection, inv)) return eye.current;
  // The screen point is unprojected at depth 1, the far plane, and the eye-to-that-point ray is
  // cut at y = height. Example: eye y 100, far y -900, height 0 give t = 0.1. A t below 0 or above
  // 1 is returned as it is.
  Vector3 far = TransformCoord({sx / 640 * 2 - 1, 1 - sy / 480 * 2, 1}, inv);
  const Vector3& e = eye.current;
  float dy = far.y - e.y;
  if (dy == 0) return e;  // a ray parallel to the plane never meets it
  float t = (height - e.y) / dy;
  return e + (far - e) * t;
}

bool CCamera::PointInFrustum(const Vector3& p) const {
  for (const Plane& pl : planes)
    if (DotCoord(pl, p) < 0) return false;
  return true;
}

bool CCamera::BoxInFrustum(const Vector3& mn, const Vector3& mx) const {
  for (const Plane& pl : planes) {
    // The corner furthest along the plane's normal.
    const Vector3 far{pl.a >= 0 ? mx.x : mn.x, pl.b >= 0 ? mx.y : mn.y, pl.c >= 0 ? mx.z : mn.z};
    // Only the corner furthest along the normal is tested, so a box outside near a corner of the
    // frustum, straddling two planes, still passes.
    if (DotCoord(pl, far) < 0) return false;
  }
  return true;
}

SphereTest CCamera::SphereInFrustum(const Vector3& c, float radius) const {
  bool inside = true;
  for (const Plane& pl : planes) {
    float d = DotCoord(pl, c);
    // With radius 2, d = -3 is outside and d = 1 makes the result touching. The sphere is inside
    // only when every plane gives d ≥ 2.
    if (d < -radius) return kSphereOutside;
    if (d < radius) inside = false;
  }
  return inside ? kSphereInside : kSphereTouching;
}
