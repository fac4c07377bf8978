// A position record's matrices written out entry by entry instead of as 4x4 products.
// Each entry comes out bit for bit as Multiply computes it: the products with a zero
// entry of a factor only ever add a zero to the sum (settled to +0 as the full sum
// settles it), so only the other products are formed, in the same order.
#pragma once
#include "math/matrix.h"

namespace motion {

// R = RotZ(rz) * RotX(-rx) * RotY(ry) from c = (cos(-rx), cos(ry), cos(rz)) and s the sines
// likewise, all finite (the product of a not-a-number spreads further than the closed
// form would spread it: callers take the product then).
void ClosedRotation(const float c[3], const float s[3], Matrix& r);

// world = rotation * T(p) for a rotation built by ClosedRotation (last column and row
// (0, 0, 0, 1)) and a finite p.
void ClosedWorld(const Matrix& rotation, const Vector3& p, Matrix& world);

// Neither infinite nor a not-a-number, from the bits.
inline bool FiniteBits(unsigned bits) { return (bits & 0x7F800000u) != 0x7F800000u; }

}  // namespace motion
