/*
 * Implements the Position script commands and variables on the record returned by
 * CurrentPosition::Get, and the border variables on the bound SceneBorder. Every entry point goes
 * through Read, Write or WithAxis. These look the record up on each call and skip the body when
 * there is none, and WithAxis also skips axes other than 0, 1 and 2. Commands read their numbers
 * from a by fixed index and turn modes and step counts into integers with ToInt.
 */
#include "world/position_commands.h"

#include "motion/position_record.h"
#include "world/binding.h"
#include "world/scene_border.h"
#include "script/script_number.h"

using script::ToInt;

namespace world::position {

namespace {

PositionRecord* Current() { return CurrentPosition::Get(); }

// Maps an axis index to its angle interpolator; any other index gives null, which WithAxis treats
// as nothing to do.
AngleInterpolator* Axis(PositionRecord& p, int axis) {
  switch (axis) {
    case 0: return &p.rotationX;
    case 1: return &p.rotationY;
    case 2: return &p.rotationZ;
    default: return nullptr;
  }
}

template <typename Fn>
void WithAxis(int axis, Fn fn) {
  if (PositionRecord* p = Current())
    if (AngleInterpolator* a = Axis(*p, axis)) fn(*p, *a);
}

template <typename Fn>
float Read(Fn fn) {
  PositionRecord* p = Current();
  // With no current record the lambda never runs and 0 is returned.
  return p ? fn(*p) : 0.0f;
}

template <typename Fn>
void Write(Fn fn) {
  if (PositionRecord* p = Current()) fn(*p);
}

// The bound border; unbound, reads give 0 and writes are dropped.
float ReadBorder(Vector3 SceneBorder::*corner, float Vector3::*axis) {
  const SceneBorder* b = Bound().border;
  // The member pointers are applied left to right, e.g. (&SceneBorder::max, &Vector3::y) reads
  // border.max.y.
  return b ? b->*corner.*axis : 0.0f;
}
void WriteBorder(Vector3 SceneBorder::*corner, float Vector3::*axis, float v) {
  if (SceneBorder* b = Bound().border) b->*corner.*axis = v;
}

void SetAxisAngle(int axis, float v) {
  // The matrices are rebuilt right after SetAngle, so the record's matrices carry the new angle at
  // once instead of waiting for the next motion step.
  WithAxis(axis, [v](PositionRecord& p, AngleInterpolator& a) {
    a.SetAngle(v);
    p.RebuildMatrices();
  });
}

}  // namespace

// The count is unused; after ToInt, 0 selects free motion and any other value heading motion.
void SetType(std::span<const float> a, int) {
  Write([&](PositionRecord& p) {
    p.motionType = ToInt(a[0]) == 0 ? PositionRecord::kFree : PositionRecord::kHeading;
  });
}

// a[0] picks the mode, a[1..3] the target and a[4] the step count. Mode 0 jumps there and stops, 1
// to 4 start an interpolation over n steps, 6 restarts free motion with the current velocity, 7
// stops in place, and other modes do nothing.
void MoveXYZ(std::span<const float> a, int count) {
  Write([&](PositionRecord& p) {
    TranslationInterpolator& t = p.translation;
    Vector3 to{a[1], a[2], a[3]};
    int n = ToInt(a[4]);
    switch (ToInt(a[0])) {
      case 0:
        t.position = to;
        t.mode = motion::kIdle;
        break;
      case 1: t.StartLinear(to, n); break;
      case 2: t.StartSpring(to, n); break;
      case 3: t.StartEase(to, n); break;
      case 4: t.StartSteer(to, n); break;
      case 5:
        // With fewer than five arguments the target is the velocity itself and its length is the
        // speed, e.g. (3,0,4) gives speed 5; with five, a[4] is the speed along the normalized
        // target, e.g. (3,0,4) and 10 give velocity (6,0,8).
        if (count < 5) {
          t.StartFree(to);
          t.scalarSpeed = Length(to);
        } else {
          // A zero direction gives a zero velocity but still the scalar speed.
          t.StartFree(Normalize(to) * a[4]);
          t.scalarSpeed = a[4];
        }
        break;
      case 6: t.StartFree(t.velocity); break;
      case 7:
        t.velocity = {};
        t.mode = motion::kIdle;
        break;
      default: break;
    }
  });
}

// These setters store a[0] as given, with no range check; count is unused.
void SetMaxSpeed(std::span<const float> a, int) { Write([&](PositionRecord& p) { p.translation.maxSpeed = a[0]; }); }
void SetMaxAccelerate(std::span<const float> a, int) { Write([&](PositionRecord& p) { p.translation.maxAccelerate = a[0]; }); }
void SetDistanceDecay(std::span<const float> a, int) { Write([&](PositionRecord& p) { p.translation.distanceDecay = a[0]; }); }
void SetSpeedDecay(std::span<const float> a, int) { Write([&](PositionRecord& p) { p.translation.speedDecay = a[0]; }); }

void SetAccelerate(std::span<const float> a, int count) {
  Write([&](PositionRecord& p) {
    TranslationInterpolator& t = p.translation;
    // Three values set the vector directly; fewer rescale the existing direction to length a[0],
    // e.g. accelerate (0,2,0) with a[0] = 5 becomes (0,5,0).
    if (count >= 3) {
      t.accelerate = {a[0], a[1], a[2]};
      t.scalarAccelerate = Length(t.accelerate);
    } else {
      // Keeps the direction; a zero vector has none and stays zero.
      t.scalarAccelerate = a[0];
      t.accelerate = Normalize(t.accelerate) * a[0];
    }
  });
}

void RelativeRotateXYZ(std::span<const float> a, int) {
  Write([&](PositionRecord& p) { p.RelativeRotate(a[0], a[1], a[2]); });
}

void AngleTurnToSpeed(std::span<const float>, int) {
  Write([](PositionRecord& p) { p.TurnToVelocity(); });
}

// a[0] picks the mode, a[1] the target angle or free speed and a[2] the step count. Unlike
// MoveXYZ, mode 0 and unknown modes do nothing; 6 restarts free rotation at the current angular
// speed, and 7 stops the axis without clearing that speed.
void Rotate(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) {
    int n = ToInt(a[2]);
    switch (ToInt(a[0])) {
      case 1: r.StartLinear(a[1], n); break;
      case 2: r.StartSpring(a[1], n); break;
      case 3: r.StartEase(a[1], n); break;
      case 4: r.StartSteer(a[1], n); break;
      case 5: r.StartFree(a[1]); break;
      case 6: r.StartFree(r.speed); break;
      case 7: r.mode = motion::kIdle; break;
      default: break;
    }
  });
}

// Per-axis setters; an axis outside 0 to 2 or a missing record makes them do nothing.
void SetRotateMaxSpeed(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) { r.maxSpeed = a[0]; });
}
void SetRotateMaxAccelerate(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) { r.maxAccelerate = a[0]; });
}
void SetRotateDistanceDecay(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) { r.distanceDecay = a[0]; });
}
void SetRotateSpeedDecay(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) { r.speedDecay = a[0]; });
}
void SetRotateAccelerate(int axis, std::span<const float> a, int) {
  WithAxis(axis, [&](PositionRecord&, AngleInterpolator& r) { r.accelerate = a[0]; });
}

float GetX() { return Read([](PositionRecord& p) { return p.translation.position.x; }); }
float GetY() { return Read([](PositionRecord& p) { return p.translation.position.y; }); }
float GetZ() { return Read([](PositionRecord& p) { return p.translation.position.z; }); }
void SetX(float v) { Write([v](PositionRecord& p) { p.translation.position.x = v; }); }
void SetY(float v) { Write([v](PositionRecord& p) { p.translation.position.y = v; }); }
void SetZ(float v) { Write([v](PositionRecord& p) { p.translation.position.z = v; }); }

float GetRotX() { return Read([](PositionRecord& p) { return p.rotationX.angle; }); }
float GetRotY() { return Read([](PositionRecord& p) { return p.rotationY.angle; }); }
float GetRotZ() { return Read([](PositionRecord& p) { return p.rotationZ.angle; }); }
void SetRotX(float v) { SetAxisAngle(0, v); }
void SetRotY(float v) { SetAxisAngle(1, v); }
void SetRotZ(float v) { SetAxisAngle(2, v); }

float GetSpeedX() { return Read([](PositionRecord& p) { return p.translation.velocity.x; }); }
float GetSpeedY() { return Read([](PositionRecord& p) { return p.translation.velocity.y; }); }
float GetSpeedZ() { return Read([](PositionRecord& p) { return p.translation.velocity.z; }); }
void SetSpeedX(float v) { Write([v](PositionRecord& p) { p.translation.velocity.x = v; }); }
void SetSpeedY(float v) { Write([v](PositionRecord& p) { p.translation.velocity.y = v; }); }
void SetSpeedZ(float v) { Write([v](PositionRecord& p) { p.translation.velocity.z = v; }); }

float GetRotateSpeedX() { return Read([](PositionRecord& p) { return p.rotationX.speed; }); }
float GetRotateSpeedY() { return Read([](PositionRecord& p) { return p.rotationY.speed; }); }
float GetRotateSpeedZ() { return Read([](PositionRecord& p) { return p.rotationZ.speed; }); }
void SetRotateSpeedX(float v) { Write([v](PositionRecord& p) { p.rotationX.speed = v; }); }
void SetRotateSpeedY(float v) { Write([v](PositionRecord& p) { p.rotationY.speed = v; }); }
void SetRotateSpeedZ(float v) { Write([v](PositionRecord& p) { p.rotationZ.speed = v; }); }

float CheckInSceneBoarder() {
  // Without a bound border nothing narrows the world: inside.
  return Read([](PositionRecord& p) {
    const SceneBorder* b = Bound().border;
    // Returns 1 or 0 as a script number; with no current record Read yields 0, so the answer is
    // outside even when no border is bound.
    return !b || b->Contains(p.Position()) ? 1.0f : 0.0f;
  });
}

// Each border variable is a fixed (corner, axis) pair of member pointers into the bound border.
float GetBoarderMinX() { return ReadBorder(&SceneBorder::min, &Vector3::x); }
float GetBoarderMinY() { return ReadBorder(&SceneBorder::min, &Vector3::y); }
float GetBoarderMinZ() { return ReadBorder(&SceneBorder::min, &Vector3::z); }
float GetBoarderMaxX() { return ReadBorder(&SceneBorder::max, &Vector3::x); }
float GetBoarderMaxY() { return ReadBorder(&SceneBorder::max, &Vector3::y); }
float GetBoarderMaxZ() { return ReadBorder(&SceneBorder::max, &Vector3::z); }
// Writes store the value as given, and min and max are set independently of each other.
void SetBoarderMinX(float v) { WriteBorder(&SceneBorder::min, &Vector3::x, v); }
void SetBoarderMinY(float v) { WriteBorder(&SceneBorder::min, &Vector3::y, v); }
void SetBoarderMinZ(float v) { WriteBorder(&SceneBorder::min, &Vector3::z, v); }
void SetBoarderMaxX(float v) { WriteBorder(&SceneBorder::max, &Vector3::x, v); }
void SetBoarderMaxY(float v) { WriteBorder(&SceneBorder::max, &Vector3::y, v); }
void SetBoarderMaxZ(float v) { WriteBorder(&SceneBorder::max, &Vector3::z, v); }

}  // namespace world::position
