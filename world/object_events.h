// Raising the events of world objects (units, formations, weapons, features) and
// filling the shared event arguments (CommandArgs) they receive.
#pragma once
#include <span>

#include "math/vector.h"
#include "script/expr/value.h"
#include "script/script.h"

class TScriptTask;
struct PositionRecord;

namespace world {

// Starts the event's thread (named after the event) when the script has it.
void RaiseObjectEvent(TScriptTask& task, int event, std::span<const TScriptValue> values);

// The first n event arguments (n at most 32).
std::span<const TScriptValue> ArgValues(int n);
void SetArgNumber(int i, float number);
// Copies the call slots first..count-1 into the event arguments from 0: numbers as
// numbers, texts as texts, other kinds keep the entry's previous content; the count.
int SlotsToArgs(const TScriptArg* slots, int first, int count);
// The same with every slot as a number, whatever its kind.
int SlotNumbersToArgs(const TScriptArg* slots, int first, int count);

// Places a record: position and angles set, every interpolator stopped, velocity 0.
void PlaceRecord(PositionRecord& record, const Vector3& p, const Vector3& angles);

}  // namespace world
