// Fades a four-component colour (GUI controls, lights, fog, animations, objects).
#pragma once
#include "math/color.h"

struct ColorInterpolator {
  enum Mode : int { kIdle = 0, kLinear = 1, kExponential = 2 };
  int mode = kIdle;
  Color4 current{0, 0, 0, 1};
  Color4 step{};
  Color4 start{0, 0, 0, 1};
  Color4 target{0, 0, 0, 1};
  int stepCount = 0;  // N
  int counter = 0;
  float factor = 0;

  void StartLinear(const Color4& from, const Color4& to, int n);
  void StartLinearFromCurrent(const Color4& to, int n);
  // Each step closes factor of the remaining distance; at step N it lands on the target.
  void StartExponential(const Color4& from, const Color4& to, float factor, int n);
  // current = start = target = v, mode 1, N = 0 (callers mirroring a colour copy v too).
  void Set(const Color4& v);
  // The mode never returns to 0: a finished fade keeps writing its target.
  void Step();
};
