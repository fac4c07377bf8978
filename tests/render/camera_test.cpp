#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "render/camera.h"
#include "render/render_commands.h"
#include "script/random.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

CCamera Built() {
  CCamera c;
  c.Rebuild();
  return c;
}

TEST(Camera, ScreenMappingTable) {
  CCamera c = Built();
  struct Case {
    const char* name;
    Vector3 p;
    Vector2 want;
  } cases[] = {
      {"look-at point", {0, 0, 0}, {320, 240}},
      {"behind the eye", {0, 200, -160}, {-255, -255}},
      {"beside the eye", {50, 100, -80}, {-255, -255}},
  };
  for (const auto& k : cases) {
    Vector2 s = c.MapToScreen(k.p);
    EXPECT_NEAR(s.x, k.want.x, 1e-3) << k.name;
    EXPECT_NEAR(s.y, k.want.y, 1e-3) << k.name;
  }
  // Right of the look-at point is right on screen; nearer the eye is lower on screen.
  EXPECT_GT(c.MapToScreen({10, 0, 0}).x, 320);
  EXPECT_GT(c.MapToScreen({0, 0, -20}).y, 240);
}

TEST(Camera, ScreenToPlaneInvertsScreenMapping) {
  CCamera c = Built();
  const Vector3 ground[] = {{0, 0, 0}, {30, 0, 40}, {-60, 0, -20}, {5, 12, 7}};
  for (const auto& g : ground) {
    Vector2 s = c.MapToScreen(g);
    Vector3 back = c.MapScreenToPlaneY(s.x, s.y, g.y);
    EXPECT_NEAR(back.x, g.x, 0.05f);
    EXPECT_NEAR(back.y, g.y, 0.05f);
    EXPECT_NEAR(back.z, g.z, 0.05f);
  }
  // A plane at the eye's height meets the ray at the eye: t = 0, not a division by zero.
  Vector3 at = c.MapScreenToPlaneY(100, 100, 100);
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z));
  EXPECT_NEAR(at.y, 100, 1e-3);
}

TEST(Camera, ScreenToPlaneThroughCommand) {
  CCamera c = Built();
  const float args[] = {320, 240, 0};
  float result[3] = {};
  render_cmd::CameraMapScreenCoordTo3DByYPlane(c, args, result);
  EXPECT_NEAR(result[0], 0, 1e-2);
  EXPECT_NEAR(result[1], 0, 1e-2);
  EXPECT_NEAR(result[2], 0, 1e-2);
  const float p[] = {0, 0, 0};
  render_cmd::CameraMap3DPositionToScreen(c, p, result);
  EXPECT_NEAR(result[0], 320, 1e-3);
  EXPECT_NEAR(result[1], 240, 1e-3);
}

TEST(Camera, FrustumPointSphereAndBoxTests) {
  CCamera c = Built();
  // The box is the cube around p with half-size radius.
  struct Case {
    const char* name;
    Vector3 p;
    float radius;
    bool pointIn;
    SphereTest sphere;
    bool boxIn;
  } cases[] = {
      {"centre", {0, 0, 0}, 1, true, kSphereInside, true},
      {"behind", {0, 200, -160}, 1, false, kSphereOutside, false},
      {"beyond far", {0, -3200, 4000}, 1, false, kSphereOutside, false},
      {"far left", {-1000, 0, 0}, 10, false, kSphereOutside, false},
      {"straddles left edge", {-1000, 0, 0}, 2000, false, kSphereTouching, true},
      {"inside, big", {0, 0, 0}, 500, true, kSphereTouching, true},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.PointInFrustum(k.p), k.pointIn) << k.name;
    EXPECT_EQ(c.SphereInFrustum(k.p, k.radius), k.sphere) << k.name;
    const Vector3 half{k.radius, k.radius, k.radius};
    EXPECT_EQ(c.BoxInFrustum(k.p - half, k.p + half), k.boxIn) << k.name;
  }
  // A cube just outside the left plane: the sphere through its corners' full diagonal
  // (the terrain's generous bound) still touches the frustum, the box does not.
  const Plane& left = c.planes[kPlaneLeft];
  const Vector3 n{left.a, left.b, left.c}, inside{0, 0, 0};
  const float h = 20, spread = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
  const Vector3 centre = inside - n * (DotCoord(left, inside) + 1.5f * h * spread);
  const Vector3 half{h, h, h};
  EXPECT_NE(c.SphereInFrustum(centre, 2 * h * std::sqrt(3.0f)), kSphereOutside);
  EXPECT_FALSE(c.BoxInFrustum(centre - half, centre + half));
  EXPECT_TRUE(c.BoxInFrustum(centre - half + n * (2 * h * spread), centre + half + n * (2 * h * spread)));
}

TEST(Camera, UpAndRightVectors) {
  struct Case {
    const char* name;
    Vector3 eye, at;
    float roll;
    bool upPositive;
  } cases[] = {
      {"looking down, roll 0", {0, 100, -80}, {0, 0, 0}, 0, true},
      {"looking down steeply", {3, 500, -1}, {0, 0, 0}, 0, true},
      {"looking up, roll 0", {0, -100, -80}, {0, 0, 0}, 0, true},
      {"looking down, rolled over", {0, 100, -80}, {0, 0, 0}, kPi, false},
  };
  for (const auto& k : cases) {
    CCamera c;
    c.SetPosition(0, k.eye, 0, 0, 0, 0);
    c.SetLookAt(0, k.at, 0, 0, 0, 0);
    c.SetRoll(0, k.roll, 0, 0, 0, 0);
    EXPECT_EQ(c.up.y > 0, k.upPositive) << k.name;
    EXPECT_NEAR(Length(c.up), 1, 1e-5) << k.name;
    EXPECT_NEAR(Dot(c.up, c.direction), 0, 1e-5) << k.name;
    EXPECT_NEAR(Dot(c.right, c.direction), 0, 1e-5) << k.name;
  }
  // Horizontal view: up is the world's up; looking straight down keeps the old vectors.
  CCamera flat;
  flat.SetPosition(0, {0, 0, -10}, 0, 0, 0, 0);
  EXPECT_EQ(flat.up, (Vector3{0, 1, 0}));
  CCamera down = Built();
  Vector3 before = down.up;
  down.SetPosition(0, {0, 50, 0}, 0, 0, 0, 0);
  EXPECT_EQ(down.up, before);
}

TEST(Camera, ViewBoxHoldsEyeAndFarCorners) {
  CCamera fresh;
  EXPECT_EQ(fresh.boxMin.x, -FLT_MAX);
  EXPECT_EQ(fresh.boxMax.z, FLT_MAX);
  CCamera c = Built();
  const Vector3 e = c.eye.current;
  EXPECT_LE(c.boxMin.x, e.x);
  EXPECT_GE(c.boxMax.y, e.y);
  float h = std::tan(c.viewAngle.value / 2) * c.farRange, w = c.aspect.value * h;
  EXPECT_NEAR(c.boxMax.x - c.boxMin.x, 2 * w, 1e-1);
  EXPECT_NEAR(c.boxMax.x + c.boxMin.x, 0, 1e-1);
}

TEST(Camera, MovesStepAndUnknownModesStay) {
  CCamera c = Built();
  const float linear[] = {1, 10, 100, -80, 10, 0, 0, 0};
  render_cmd::CameraChangePosition(c, linear);
  for (int i = 0; i < 5; ++i) c.Step();
  EXPECT_NEAR(c.eye.current.x, 5, 1e-4);
  for (int i = 0; i < 5; ++i) c.Step();
  EXPECT_EQ(c.eye.current, (Vector3{10, 100, -80}));
  const float odd[] = {7, 99, 99, 99, 1, 0, 0, 0};
  render_cmd::CameraChangePosition(c, odd);
  render_cmd::CameraChangeLookAt(c, odd);
  EXPECT_EQ(c.eye.current, (Vector3{10, 100, -80}));
  EXPECT_EQ(c.lookAt.current, (Vector3{0, 0, 0}));
  // View angle linear, range changes rebuild at once.
  const float view[] = {1, 1.2f, 4, 0, 0, 0};
  render_cmd::CameraChangeViewAngle(c, view);
  for (int i = 0; i < 4; ++i) c.Step();
  EXPECT_FLOAT_EQ(c.viewAngle.value, 1.2f);
  const float far[] = {300};
  render_cmd::CameraChangeRangeFar(c, far);
  EXPECT_FALSE(c.PointInFrustum({0, -300, 300}));
  // Roll at once is normalised into -pi..pi.
  const float roll[] = {0, 3 * kPi / 2, 0, 0, 0, 0};
  render_cmd::CameraChangeRollAngle(c, roll);
  EXPECT_NEAR(c.roll.angle, -kPi / 2, 1e-5);
}

TEST(Camera, ShakeJittersThenSettles) {
  CCamera c = Built();
  const Matrix still = c.view;
  const float shake[] = {10, 30};
  render_cmd::CameraShake(c, shake);
  c.Step();
  EXPECT_NE(c.view, still);
  // The shaken look-at stays within amplitude of the real one on each axis: its view
  // direction stays within the cone such an offset allows.
  Vector3 z{c.view.m[0][2], c.view.m[1][2], c.view.m[2][2]};
  Vector3 toLook = Normalize(c.lookAt.current - c.eye.current);
  float maxOffset = std::sqrt(3.0f) * 10, dist = Length(c.lookAt.current - c.eye.current);
  EXPECT_GT(Dot(z, toLook), std::cos(std::asin(maxOffset / dist)));
  for (int i = 0; i < 30; ++i) c.Step();
  EXPECT_EQ(c.shake.value, 0);
  c.Step();
  Vector2 s = c.MapToScreen(c.lookAt.current);
  EXPECT_NEAR(s.x, 320, 1e-3);
  EXPECT_NEAR(s.y, 240, 1e-3);
}

}  // namespace

// A camera rebuilds only while something moves or was just set; every rebuild draws three
// shake numbers from the shared generator, so a camera at rest must draw none.
TEST(Camera, AtRestDrawsNoRandomNumbers) {
  struct Case {
    const char* what;
    void (*set)(CCamera&);
  } cases[] = {
      {"fresh", [](CCamera&) {}},
      {"placed", [](CCamera& c) {
         const float at[] = {0, 5, 60, -40, 0, 0, 0, 0};
         render_cmd::CameraChangePosition(c, at);
       }},
      {"linear move ended", [](CCamera& c) {
         const float to[] = {1, 0, 10, 3, 4, 0, 0, 0};
         render_cmd::CameraChangeLookAt(c, to);
       }},
      {"chase ended", [](CCamera& c) {
         const float to[] = {2, 0, 50, -50, 6, 0.1f, 5, 1};
         render_cmd::CameraChangePosition(c, to);
       }},
  };
  script::ResetRand();
  const int first = script::Rand();
  for (const Case& k : cases) {
    CCamera c = Built();
    k.set(c);
    for (int i = 0; i < 12; ++i) c.Step();  // let every move finish
    script::ResetRand();
    for (int i = 0; i < 5; ++i) c.Step();
    EXPECT_EQ(script::Rand(), first) << k.what;
  }
  script::ResetRand();
}

// The view is built with the up vector of its own direction: wherever the camera goes,
// at once or step by step, the look-at point is the centre of the screen and a point
// straight above it is straight above the centre.
TEST(Camera, StaysLevelWhileMoving) {
  struct Case {
    const char* what;
    float eyeMove[8];   // Camera.ChangePosition arguments
    float lookMove[8];  // Camera.ChangeLookAt arguments (mode 7: unchanged)
    int steps;
  } cases[] = {
      {"jump sideways at once", {0, 400, 100, -80, 0, 0, 0, 0}, {7}, 1},
      {"jump over 0 frames", {1, 200, 100, -80, 0, 0, 0, 0}, {7}, 3},
      {"linear move of 20 steps", {1, 400, 100, -80, 20, 0, 0, 0}, {7}, 22},
      {"chase", {2, -300, 60, 100, 30, 0.2f, 1e10f, 1e10f}, {7}, 40},
      {"eye and look-at together", {1, 150, 120, -60, 20, 0, 0, 0}, {1, 80, 0, 40, 15, 0, 0, 0}, 22},
  };
  for (const Case& k : cases) {
    CCamera c = Built();
    render_cmd::CameraChangePosition(c, k.eyeMove);
    if (k.lookMove[0] != 7) render_cmd::CameraChangeLookAt(c, k.lookMove);
    for (int step = 0; step <= k.steps; ++step) {
      const Vector3 at = c.lookAt.current;
      Vector2 centre = c.MapToScreen(at);
      Vector2 above = c.MapToScreen(at + Vector3{0, 10, 0});
      EXPECT_NEAR(centre.x, 320, 1e-2) << k.what << ", step " << step;
      EXPECT_NEAR(centre.y, 240, 1e-2) << k.what << ", step " << step;
      EXPECT_NEAR(above.x, 320, 1e-2) << k.what << ", step " << step;
      EXPECT_LT(above.y, 240) << k.what << ", step " << step;
      c.Step();
    }
  }
}

// A rolled camera shows exactly its roll: the screen direction of world "up" turns by the
// roll angle, whatever moved before.
TEST(Camera, RollIsTheOnlyTilt) {
  CCamera c = Built();
  const float jump[] = {1, 300, 100, -80, 0, 0, 0, 0};
  render_cmd::CameraChangePosition(c, jump);
  const float roll[] = {0, 0.5f, 0, 0, 0, 0};
  render_cmd::CameraChangeRollAngle(c, roll);
  const Vector3 at = c.lookAt.current;
  Vector2 centre = c.MapToScreen(at);
  Vector2 above = c.MapToScreen(at + Vector3{0, 10, 0});
  float tilt = std::atan2(above.x - centre.x, centre.y - above.y);
  EXPECT_NEAR(std::fabs(tilt), 0.5f, 0.02f);
}
