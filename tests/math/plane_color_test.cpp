/*
 * Checks vector normalisation and the cross product; plane normalisation, signed distance,
 * construction from three points and line intersection; and the clamping, rounding and ARGB
 * packing used when float colour channels become bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/color.h"
#include "math/plane.h"
#include "math/vector.h"

namespace {

TEST(Vector, NormaliseZeroGivesZero) {
  EXPECT_EQ(Normalize(Vector3{}), Vector3{});
  Vector3 n = Normalize(Vector3{3, 0, 4});
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  EXPECT_FLOAT_EQ(n.z, 0.8f);
  EXPECT_EQ(Cross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
}

TEST(Plane, DistancesAndIntersection) {
  // After normalising, {0,2,0,-4} reads y - 2 = 0, so a point at y = 7 lies 5 from it.
  Plane p = Normalize(Plane{0, 2, 0, -4});  // y = 2
  EXPECT_FLOAT_EQ(DotCoord(p, {5, 7, 1}), 5);
  Plane q = PlaneFromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_FLOAT_EQ(q.b, 1);
  Vector3 hit;
  // The segment rises from y = 0 to y = 4 and crosses y = 2 halfway along, at (1,2,2).
  ASSERT_TRUE(IntersectLine(p, {1, 0, 1}, {1, 4, 3}, hit));
  EXPECT_EQ(hit, (Vector3{1, 2, 2}));
  EXPECT_FALSE(IntersectLine(p, {0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(Normalize(Plane{0, 0, 0, 3}), Plane{});
}

TEST(Color, ArgbRounding) {
  struct Case {
    float v;
    uint32_t byte;
  } cases[] = {{-0.5f, 0}, {0, 0}, {1.0f / 255, 1}, {0.5f, 128}, {0.499f, 127}, {0.998f, 254},
               {0.999f, 255}, {1, 255}, {7, 255}, {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(ChannelToByte(c.v), c.byte) << c.v;
  EXPECT_EQ(ToArgb({1, 0.5f, 0, 0.25f}), 0x40FF8000u);
  EXPECT_EQ(ToArgb(FromArgb(0x12345678u)), 0x12345678u);
}

}  // namespace
