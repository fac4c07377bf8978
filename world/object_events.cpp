/*
 * Fills the shared script::commandArgs array that event raises read from, and raises object events
 * by index. Callers write entries with SetArgNumber, SlotsToArgs or SlotNumbersToArgs, then pass
 * ArgValues(n) to the raise. That span views the shared array itself, so its contents change when
 * the next caller writes arguments.
 */
#include "world/object_events.h"

#include <algorithm>
#include <array>

#include "motion/position_record.h"
#include "script/task.h"

namespace world {

namespace {
constexpr const char* kEventNames[kEventCount] = {"OnStart", "OnCommand", "OnHit", "OnMove", "OnDestroy", "OnCollide"};
}  // namespace

void RaiseObjectEvent(TScriptTask& task, int event, std::span<const TScriptValue> values) {
  // An out-of-range event is ignored, which also keeps the name lookup inside kEventNames.
  if (event < 0 || event >= kEventCount) return;
  task.RaiseEvent(event, kEventNames[event], values);
}

std::span<const TScriptValue> ArgValues(int n) {
  // n is clamped to 0..kMaxCommandArgs, so a negative count gives an empty span.
  return {script::commandArgs.data(), static_cast<std::size_t>(std::clamp(n, 0, kMaxCommandArgs))};
}

void SetArgNumber(int i, float number) {
  if (i < 0 || i >= kMaxCommandArgs) return;
  script::commandArgs[i].type = 0;
  script::commandArgs[i].number = number;
}

int SlotsToArgs(const TScriptArg* slots, int first, int count) {
  // E.g. first 2 and count 5 copy slots 2, 3 and 4 into arguments 0, 1 and 2 and return 3; first
  // at or past count returns 0 and writes nothing.
  const int n = std::clamp(count - first, 0, kMaxCommandArgs);
  for (int i = 0; i < n; ++i) {
    const TScriptArg& s = slots[first + i];
    TScriptValue& v = script::commandArgs[i];
    if (s.kind == TScriptArg::kNumber) {
      v.type = 0;
      v.number = s.number;
    } else if (s.kind == TScriptArg::kText) {
      v.type = 1;
      v.text = s.text;
    }
  }
  return n;
}

int SlotNumbersToArgs(const TScriptArg* slots, int first, int count) {
  const int n = std::clamp(count - first, 0, kMaxCommandArgs);
  for (int i = 0; i < n; ++i) SetArgNumber(i, slots[first + i].number);
  return n;
}

void PlaceRecord(PositionRecord& record, const Vector3& p, const Vector3& angles) {
  TranslationInterpolator& t = record.translation;
  // The translation is stopped and its speeds zeroed before the angles are set; the matrices are
  // rebuilt last so that they reflect both the position and the angles.
  t.mode = motion::kIdle;
  t.position = p;
  t.velocity = {};
  t.accelerate = {};
  t.scalarSpeed = 0;
  t.scalarAccelerate = 0;
  record.rotationX.SetAngle(angles.x);
  record.rotationY.SetAngle(angles.y);
  record.rotationZ.SetAngle(angles.z);
  record.RebuildMatrices();
}

}  // namespace world
