// Moves a point linearly or by a limited chase (camera eye and target, lights).
#pragma once
#include "math/vector.h"

struct VectorInterpolator {
  enum Mode : int { kIdle = 0, kLinear = 1, kChase = 2 };
  int mode = kIdle;
  Vector3 start;
  Vector3 target;
  float maxSpeed = 0;
  float maxAccelerate = 0;
  int stepCount = 0;  // N
  int counter = 0;
  float gain = 0;
  Vector3 current;
  Vector3 velocity;  // in linear mode the per-step step

  void StartLinear(const Vector3& from, const Vector3& to, int n);
  // A max speed <= 0 is reported and used anyway; a max acceleration <= 0 becomes 9999.
  void StartChase(const Vector3& from, const Vector3& to, float gain, float maxSpeed,
                  float maxAccelerate, int n);
  // A chase with limit N reaches its target on step N/2 + 1 at the latest.
  void Step();
};
