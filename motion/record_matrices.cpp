#include "motion/record_matrices.h"

#include <bit>

namespace motion {

void ClosedRotation(const float c[3], const float s[3], Matrix& r) {
  const float cx = c[0], sx = s[0], cy = c[1], sy = s[1], cz = c[2], sz = s[2];
  // A = RotZ(rz) * RotX(-rx). Every entry's full sum holds a product 0 * 0 (+0), hence
  // the "+ 0.0f": it turns a -0 into the +0 the full sum gives and changes nothing else.
  const float a00 = cz + 0.0f, a01 = sz * cx + 0.0f, a02 = sz * sx + 0.0f;
  const float a10 = -sz + 0.0f, a11 = cz * cx + 0.0f, a12 = cz * sx + 0.0f;
  const float a21 = -sx + 0.0f, a22 = cx + 0.0f;  // a20 = +0
  // R = A * RotY(ry); the fourth column and row of A are (0, 0, 0, 1).
  r.m[0][0] = a00 * cy + a02 * sy + 0.0f;
  r.m[0][1] = a01 + 0.0f;
  r.m[0][2] = a00 * -sy + a02 * cy + 0.0f;
  r.m[1][0] = a10 * cy + a12 * sy + 0.0f;
  r.m[1][1] = a11 + 0.0f;
  r.m[1][2] = a10 * -sy + a12 * cy + 0.0f;
  r.m[2][0] = a22 * sy + 0.0f;
  r.m[2][1] = a21 + 0.0f;
  r.m[2][2] = a22 * cy + 0.0f;
  r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0f;
  r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
  r.m[3][3] = 1.0f;
}

namespace {
// Entry (i, j) of rotation * T(p), from the row's entry j, its other two entries and p[j].
// The one product with the translation's 1 gives the entry; a zero entry leaves a sum of
// zeros (the entry, the other two times 0, the row's +0 times p[j]), which is -0 only
// when all of them are.
inline float WorldEntry(unsigned e, unsigned other1, unsigned other2, unsigned p) {
  const unsigned zeroSum = e & other1 & other2 & p & 0x80000000u;
  return std::bit_cast<float>((e & 0x7FFFFFFFu) != 0 ? e : zeroSum);
}
}  // namespace

void ClosedWorld(const Matrix& rotation, const Vector3& p, Matrix& world) {
  const unsigned px = std::bit_cast<unsigned>(p.x), py = std::bit_cast<unsigned>(p.y),
                 pz = std::bit_cast<unsigned>(p.z);
  for (int i = 0; i < 3; ++i) {
    const unsigned a = std::bit_cast<unsigned>(rotation.m[i][0]), b = std::bit_cast<unsigned>(rotation.m[i][1]),
                   c = std::bit_cast<unsigned>(rotation.m[i][2]);
    world.m[i][0] = WorldEntry(a, b, c, px);
    world.m[i][1] = WorldEntry(b, a, c, py);
    world.m[i][2] = WorldEntry(c, a, b, pz);
    world.m[i][3] = 0.0f;
  }
  world.m[3][0] = p.x + 0.0f;
  world.m[3][1] = p.y + 0.0f;
  world.m[3][2] = p.z + 0.0f;
  world.m[3][3] = 1.0f;
}

}  // namespace motion
