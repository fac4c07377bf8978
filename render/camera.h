// The scene camera: eye, look-at, roll, view angle and aspect driven by interpolators,
// a shake, and the matrices, vectors, planes and view box derived from them.
#pragma once
#include <cfloat>

#include "math/matrix.h"
#include "math/plane.h"
#include "motion/angle_interpolator.h"
#include "motion/scalar_interpolator.h"
#include "motion/vector_interpolator.h"

enum FrustumPlane { kPlaneLeft, kPlaneRight, kPlaneBottom, kPlaneTop, kPlaneNear, kPlaneFar };

// Sphere test results.
enum SphereTest { kSphereOutside = 0, kSphereTouching = 1, kSphereInside = 2 };

class CCamera {
 public:
  explicit CCamera(float aspectRatio = 640.0f / 480.0f);

  // The scene-member contract (app/scene_member.h). Step, once per logic step: steps
  // every value and rebuilds when any was moving. The renderer reads the camera for its
  // 3D view, so Draw does nothing; the camera keeps its state across scenes and owns no
  // device resource, so Clear and Release do nothing either.
  void Step();
  void Draw() {}
  void Clear() {}
  void Release() {}
  void Rebuild();

  // mode 0 at once, 1 linear over frames, 2 chase; other modes change nothing. Each
  // rebuilds the matrices.
  void SetPosition(int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel);
  void SetLookAt(int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel);
  void SetRoll(int mode, float angle, int frames, float gain, float maxSpeed, float maxAccel);
  void SetViewAngle(int mode, float angle, int frames, float gain, float maxSpeed, float maxAccel);
  void SetNear(float distance);
  void SetFar(float distance);
  void Shake(float amplitude, int frames);

  // Position on the virtual 640 x 480 screen; (-255, -255) behind the near plane.
  Vector2 MapToScreen(const Vector3& p) const;
  // Where the view ray through a virtual screen point meets the plane y = height.
  Vector3 MapScreenToPlaneY(float sx, float sy, float height) const;
  bool PointInFrustum(const Vector3& p) const;
  SphereTest SphereInFrustum(const Vector3& centre, float radius) const;
  // False when the axis-aligned box lies wholly outside one of the planes.
  bool BoxInFrustum(const Vector3& min, const Vector3& max) const;

  VectorInterpolator eye, lookAt;
  AngleInterpolator roll;
  ScalarInterpolator viewAngle, aspect, shake;
  float nearRange = 1.0f, farRange = 5000.0f;

  Vector3 direction{0, 0, 1};
  Vector3 up{0, 1, 0};
  Vector3 right{1, 0, 0};
  Plane planes[6];
  Matrix projection = Matrix::Identity(), view = Matrix::Identity(), viewProjection = Matrix::Identity();
  Vector3 boxMin{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  Vector3 boxMax{FLT_MAX, FLT_MAX, FLT_MAX};

 private:
  bool Changing() const;
};
