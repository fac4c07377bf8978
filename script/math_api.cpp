// Math commands and value functions of scripts. Angles are radians; rotations follow
// the engine's convention R = RotZ(rz) * RotX(-rx) * RotY(ry), row vectors.
#include <cmath>

#include "math/angle.h"
#include "math/elementary.h"
#include "math/matrix.h"
#include "script/api_handlers.h"
#include "script/handler_glue.h"
#include "script/expr/variables.h"
#include "script/random.h"

namespace script_api {
namespace {

using angle::kPi;
constexpr float kHalfPi = 1.5707964f;

using Args = script_glue::FunctionArgs;
using script_glue::NumberCommand;
using script_glue::Numbers;
using script_glue::WriteResults;

// Heading of (x, y) measured from +y towards +x.
float Heading(float x, float y) {
  // (0, 0) has no direction, so it reads as heading 0.
  if (x == 0.0f && y == 0.0f) return 0.0f;
  // The smaller coordinate is divided by the larger one, so the atan ratio stays within [-1, 1].
  // For example, (1, 1) gives atan(1) = pi/4, (0, -1) gives -0 - pi = -pi, and (1, 0) goes on to
  // the other branch and gives pi/2 - 0.
  if (std::fabs(y) >= std::fabs(x)) {
    float a = elem::Atan(x / y);
    if (y > 0.0f) return a;
    return x < 0.0f ? a + kPi : a - kPi;
  }
  float a = elem::Atan(y / x);
  return x > 0.0f ? kHalfPi - a : -kHalfPi - a;
}

float Random(const float* args, int count) {
  Args p(args, count);
  // An empty or reversed range, or missing arguments (read as 0), returns the low bound.
  if (p[1] <= p[0]) return p[0];
  // t runs from 0 to 0.9999 in steps of 0.0001, so the result never reaches p[1]. For example,
  // Random(2, 4) with a draw of 5000 gives 3.
  float t = static_cast<float>(script::Rand() % 10000) * 0.0001f;
  return p[0] + (p[1] - p[0]) * t;
}

float RandomB(const float* args, int count) {
  Args p(args, count);
  // t runs from -1 to 0.9999, so the result lies within p[1] of p[0] on either side.
  float t = static_cast<float>(script::Rand() % 20000 - 10000) * 0.0001f;
  return p[0] + t * p[1];
}

float Probability(const float* args, int count) {
  Args p(args, count);
  // p[0] is a chance from 0 to 1. For example, 0.25 gives 250, which is >= 251 of the 1000
  // possible draws. A value of 0.999 or more always gives 1.
  return p[0] * 1000.0f >= static_cast<float>(script::Rand() % 1000) ? 1.0f : 0.0f;
}

float Max(const float* args, int count) {
  Args p(args, count);
  // On a tie p[0] is returned; a missing second argument reads as 0.
  return p[1] <= p[0] ? p[0] : p[1];
}

float Min(const float* args, int count) {
  Args p(args, count);
  return p[1] <= p[0] ? p[1] : p[0];
}

float DistanceSq(const float* args, int count) {
  Args p(args, count);
  auto sq = [](float d) { return d * d; };
  // The argument count picks the form: 2 or 3 are a vector from the origin, 4 are two 2D points,
  // and 6 are two 3D points. For example, (0, 0, 3, 4) gives 25. Any other count gives 1e10.
  switch (count) {
    case 2: return sq(p[0]) + sq(p[1]);
    case 3: return sq(p[0]) + sq(p[1]) + sq(p[2]);
    case 4: return sq(p[0] - p[2]) + sq(p[1] - p[3]);
    case 6: return sq(p[0] - p[3]) + sq(p[1] - p[4]) + sq(p[2] - p[5]);
    default: return 1e10f;
  }
}

float Distance(const float* args, int count) {
  float d = DistanceSq(args, count);
  // For the counts DistanceSq does not handle, the 1e10 is returned without a root.
  return count == 2 || count == 3 || count == 4 || count == 6 ? std::sqrt(d) : d;
}

// std::trunc truncates toward zero, so -2.7 gives -2.
float Round(const float* args, int count) { return std::trunc(Args(args, count)[0]); }

float CalculateAngle(const float* args, int count) {
  Args p(args, count);
  return Heading(p[0], p[1]);
}

float CalculatePitchAngle(const float* args, int count) {
  Args p(args, count);
  // The vertical p[1] is passed as x and the horizontal length as y, so a level vector gives 0 and
  // straight up gives pi/2.
  return Heading(p[1], std::sqrt(p[0] * p[0] + p[2] * p[2]));
}

float AngleDifference(const float* args, int count) {
  Args p(args, count);
  return angle::WrapPi(p[0] - p[1]);
}

float ClampAngle(const float* args, int count) { return angle::WrapPi(Args(args, count)[0]); }

float Cross2(const float* args, int count) {
  Args p(args, count);
  return p[0] * p[3] - p[2] * p[1];
}

float Dot2(const float* args, int count) {
  Args p(args, count);
  return p[0] * p[2] + p[1] * p[3];
}

Matrix Rotation(float rx, float ry, float rz) {
  return Matrix::RotationZ(rz) * Matrix::RotationX(-rx) * Matrix::RotationY(ry);
}

// Only counts 2 and 3 write results; any other count leaves Result0.. unchanged. A zero 2D vector
// gives (0, 0) instead of dividing by zero.
void Normalize(Numbers a, int count) {
  if (count == 2) {
    float x = a[0], y = a[1];
    float len = std::sqrt(x * x + y * y);
    expr::results[0] = len == 0.0f ? 0.0f : x / len;
    expr::results[1] = len == 0.0f ? 0.0f : y / len;
  } else if (count == 3) {
    WriteResults(::Normalize(Vector3{a[0], a[1], a[2]}));
  }
}

void VectorTransform(Numbers a) {
  Matrix inverse;
  // A rotation that cannot be inverted falls back to identity, which leaves the point unchanged.
  if (!Inverse(Rotation(a[0], a[1], a[2]), inverse)) inverse = Matrix::Identity();
  WriteResults(TransformCoord(Vector3{a[3], a[4], a[5]}, inverse));
}

void CalculateOffsetVector(Numbers a) {
  // With row vectors, the offset rotation (a3..a5, in the same convention) acts on +z first, and
  // then the base rotation (a0..a2) acts on the result.
  Matrix m = Matrix::RotationZ(a[5]) * Matrix::RotationX(-a[3]) * Matrix::RotationY(a[4]) *
             Rotation(a[0], a[1], a[2]);
  WriteResults(TransformCoord(Vector3{0.0f, 0.0f, 1.0f}, m));
}

constexpr CommandHandlerEntry kCommands[] = {
    {"Normalize", &NumberCommand<&Normalize, 3>},
    {"CalculateOffsetVector", &NumberCommand<&CalculateOffsetVector, 6>},
    {"VectorTransform", &NumberCommand<&VectorTransform, 6>},
};

constexpr FunctionHandlerEntry kFunctions[] = {
    {"Random", &Random},
    {"RandomB", &RandomB},
    {"Max", &Max},
    {"Min", &Min},
    {"Distance", &Distance},
    {"DistanceSq", &DistanceSq},
    {"Round", &Round},
    {"CalculateAngle", &CalculateAngle},
    {"CalculatePitchAngle", &CalculatePitchAngle},
    {"AngleDifference", &AngleDifference},
    {"ClampAngle", &ClampAngle},
    {"Probability", &Probability},
    {"Cross2", &Cross2},
    {"Dot2", &Dot2},
};

}  // namespace

const HandlerTable& MathHandlers() {
  static const HandlerTable table{Owner::Script, kCommands, {}, kFunctions};
  return table;
}

}  // namespace script_api
