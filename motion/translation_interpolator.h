// Position, velocity and acceleration of a PositionRecord and the move driving them.
#pragma once
#include "math/vector.h"
#include "motion/motion_math.h"

struct TranslationInterpolator {
  int mode = motion::kIdle;  // a motion::MoveMode
  Vector3 target;
  int stepCount = 0;  // N
  int counter = 0;
  float maxSpeed = motion::kNoLimit;
  float maxAccelerate = motion::kNoLimit;  // modes 2 and 4
  float distanceDecay = 0;                 // gain of modes 2 and 4
  float speedDecay = 0;                    // mode 5
  float scalarSpeed = 0;                   // along the heading
  float scalarAccelerate = 0;
  Vector3 start;
  Vector3 easeCoefficient;
  Vector3 position;
  Vector3 velocity;    // per step
  Vector3 accelerate;  // per step squared

  // n <= 0 lands on the target at the next step (with zero velocity).
  void StartLinear(const Vector3& to, int n);
  void StartSpring(const Vector3& to, int n);  // n is a time limit
  // Ends one step short of the target, at target - easeCoefficient.
  void StartEase(const Vector3& to, int n);
  void StartSteer(const Vector3& to, int n);   // n is a time limit
  void StartFree(const Vector3& velocity);
  void Step();

 private:
  void SpringStep(bool keepAccelerate);
  void LimitSpeed();
};
