// The engine's own transcendental functions. Game state must come out bit for bit the
// same on every system a replay plays on, and the C libraries disagree in the last bits
// (MinGW's double sin and cos by millions of ulp above 2^10). These use only IEEE
// arithmetic, so every build that keeps the project's float flags gives the same bits.
//
// Every function is within 1 ulp of the exact result, over the whole range: sin, cos
// and tan reduce any finite argument exactly (a 152-bit pi/2 below 2^20, the bits of
// 2/pi above). The float forms evaluate in double and round once. +-0, +-inf, NaN and
// subnormals follow the C standard's special cases; NaN payloads are not kept.
// sqrt, fabs, floor, fmod and remainder are exact in IEEE arithmetic: use the standard ones.
#pragma once

namespace elem {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Log(float x);
float Pow(float x, float y);

}  // namespace elem
