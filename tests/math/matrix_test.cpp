/*
 * Checks the matrix helpers by sending points and vectors through them and comparing the results
 * with values worked out by hand. Points are row vectors, so in A * B the transform A acts first.
 * A table drives the point cases, and each case is tagged with SCOPED_TRACE so that a failure
 * names it. The other tests cover normals that drop translation, the view depth that the
 * perspective matrix keeps in w, inverses checked by multiplying back to the identity, a singular
 * matrix that leaves the output untouched, and planar shadows divided by w.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "math/matrix.h"
#include "math/plane.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares each axis on its own so that a failure shows which component is off; eps defaults to
// 1e-5.
void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

struct PointCase {
  const char* name;
  Matrix m;
  Vector3 in, out;
};

TEST(Matrix, TransformsPointsAsRowVectors) {
  // Worked cases: for "order", the origin moves to (1,0,0) and the quarter turn about z then takes
  // it to (0,1,0). For "persp_far", a 90-degree field of view at aspect 1 scales x and y by 1, so
  // (100,100,100) divided by its depth 100 gives 1, and the far plane maps z to 1.
  const PointCase cases[] = {
      // Left-handed rotations: +90 degrees about X takes +Y to +Z, about Y takes +Z to +X,
      // about Z takes +X to +Y.
      {"rotx", Matrix::RotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"roty", Matrix::RotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
      {"rotz", Matrix::RotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"axis_x", Matrix::RotationAxis({2, 0, 0}, kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"axis_diag", Matrix::RotationAxis({1, 1, 1}, 2 * kPi / 3), {1, 0, 0}, {0, 1, 0}},
      {"translate", Matrix::Translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
      {"scale", Matrix::Scaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
      // Translation then rotation: A * B applies A first.
      {"order", Matrix::Translation(1, 0, 0) * Matrix::RotationZ(kPi / 2), {0, 0, 0}, {0, 1, 0}},
      {"lookat_eye", Matrix::LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), {0, 0, -5}, {0, 0, 0}},
      {"lookat_fwd", Matrix::LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), {1, 2, 0}, {1, 2, 5}},
      {"lookat_side", Matrix::LookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 0, 1}, {-1, 0, 0}},
      {"persp_near", Matrix::PerspectiveFovLH(kPi / 2, 1, 1, 100), {0, 0, 1}, {0, 0, 0}},
      {"persp_far", Matrix::PerspectiveFovLH(kPi / 2, 1, 1, 100), {100, 100, 100}, {1, 1, 1}},
      {"persp_aspect", Matrix::PerspectiveFovLH(kPi / 2, 2, 1, 100), {2, 1, 1}, {1, 1, 0}},
      {"ortho", Matrix::OrthoLH(640, -480, 0, 1), {320, -240, 1}, {1, 1, 1}},
      {"ortho_off", Matrix::OrthoOffCenterLH(0, 640, 480, 0, 0, 1), {0, 0, 0}, {-1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // TransformCoord divides by w, which is why the projection cases land in the unit cube.
    ExpectNear(TransformCoord(c.in, c.m), c.out);
  }
}

TEST(Matrix, NormalIgnoresTranslation) {
  // The rotation acts first, turning (0,0,1) into (1,0,0), and the move by (5,5,5) then gives
  // (6,5,5); the normal keeps only the turn.
  Matrix m = Matrix::RotationY(kPi / 2) * Matrix::Translation(5, 5, 5);
  ExpectNear(TransformNormal({0, 0, 1}, m), {1, 0, 0});
  ExpectNear(TransformCoord({0, 0, 1}, m), {6, 5, 5});
}

TEST(Matrix, PerspectiveKeepsViewDepthInW) {
  // View-space z is carried into w, so a point 7 deep gets w = 7 whatever the field of view and
  // planes are.
  Vector4 r = Transform(Vector3{0, 0, 7}, Matrix::PerspectiveFovLH(1.0f, 1.5f, 1, 50));
  EXPECT_FLOAT_EQ(r.w, 7);
}

TEST(Matrix, InverseUndoes) {
  const Matrix ms[] = {
      Matrix::RotationAxis({1, 2, 3}, 0.7f) * Matrix::Translation(4, -5, 6) * Matrix::Scaling(2, 3, 0.5f),
      Matrix::LookAtLH({3, 100, -80}, {1, 0, 2}, {0, 1, 0}) * Matrix::PerspectiveFovLH(0.94f, 1.33f, 1, 5000),
  };
  for (const auto& m : ms) {
    Matrix inv;
    ASSERT_TRUE(Inverse(m, inv));
    Matrix id = m * inv;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 2e-3f);
  }
}

TEST(Matrix, SingularHasNoInverse) {
  Matrix out = Matrix::Identity();
  // A zero y scale makes the determinant zero, so Inverse fails and out must keep the identity it
  // held before.
  EXPECT_FALSE(Inverse(Matrix::Scaling(1, 0, 1), out));
  EXPECT_EQ(out, Matrix::Identity());
  // For a pure scaling the determinant is the product of the scales, 2 * 3 * 4 = 24.
  EXPECT_FLOAT_EQ(Determinant(Matrix::Scaling(2, 3, 4)), 24);
}

TEST(Matrix, ShadowFlattensOntoPlane) {
  Plane ground = PlaneFromPointNormal({0, 2, 0}, {0, -1, 0});
  struct Case {
    Vector4 light;
    Vector3 in, out;
  } cases[] = {
      {{0, -1, 0, 0}, {3, 10, 4}, {3, 2, 4}},     // straight down
      {{1, -1, 0, 0}, {0, 5, 0}, {3, 2, 0}},      // slanted sun
      {{0, 12, 0, 1}, {1, 7, 0}, {2, 2, 0}},      // point light above
  };
  for (const auto& c : cases) {
    // A light with w = 0 is a direction. For the slanted sun, (0,5,0) has to fall 3 to reach y = 2
    // and moves 3 along x while it falls, giving (3,2,0). For the point light at height 12, the
    // ray through (1,7,0) falls 5 per unit of x, so it reaches y = 2 at x = 2.
    Vector4 h = Transform(c.in, Matrix::Shadow(c.light, ground));
    if (c.light.w == 0) {
      EXPECT_GT(h.w, 0) << "sunlit shadows stay inside the clip volume";
    }
    // The shadow matrix gives a homogeneous point, so it is divided by w before comparing.
    ExpectNear({h.x / h.w, h.y / h.w, h.z / h.w}, c.out);
  }
}

}  // namespace
