// One number moved linearly or chased toward a target (terrain speed and height, camera
// and fog values).
#pragma once

struct ScalarInterpolator {
  enum Mode : int { kLinear = 1, kChase = 2 };
  int mode = kLinear;
  float start = 0;
  float target = 0;
  float maxSpeed = 0;
  float maxAccelerate = 0;
  int stepCount = 0;  // N
  int counter = 0;
  float gain = 0;
  float value = 0;
  float speed = 0;

  // value = start = target = v, mode 1, N = 0: nothing moves afterwards.
  void Set(float v);
  void StartLinear(float to, int n);
  void StartChase(float to, float gain, float maxSpeed, float maxAccelerate, int n);
  void Step();
};
