// x = n * pi/2 + r with |r| <= pi/4 (a hair more when rounding n ties), r carried as a
// double-double so that arguments next to a multiple of pi/2 keep their full precision.
#pragma once
#include "math/double_double.h"

namespace elem {

struct Reduced {
  int quadrant;  // n mod 4
  dd::Pair r;
};

// x finite.
Reduced ReducePi2(double x);

}  // namespace elem
