// One rotation channel of a PositionRecord: an angle, its speed and the move driving it.
#pragma once
#include "motion/motion_math.h"

struct AngleInterpolator {
  int mode = motion::kIdle;  // a motion::MoveMode
  float angle = 0;
  float wrapPeriod = angle::kTwoPi;
  float halfPeriod = angle::kPi;  // the channel keeps its angle in [-half, +half]
  float speed = 0;
  float accelerate = 0;
  float start = 0;
  float target = 0;
  int stepCount = 0;  // N
  int counter = 0;
  float maxSpeed = motion::kNoLimit;
  float maxAccelerate = motion::kNoLimit;
  float distanceDecay = 0;
  float speedDecay = 0;
  float easeCoefficient = 0;

  // Stops the channel (mode 0, speed 0, acceleration 0) and sets the wrapped angle.
  void SetAngle(float value);
  // Timed moves take the shorter way round: the angle first jumps to the equivalent
  // nearest the target.
  void StartLinear(float to, int n);
  void StartSpring(float to, int n);  // n is a time limit
  void StartEase(float to, int n);
  void StartSteer(float to, int n);   // n is a time limit
  void StartFree(float speed);
  void Step();

 private:
  void Approach(float to);
  void SpringStep(bool stopAtEnd);
};
