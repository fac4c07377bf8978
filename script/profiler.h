// The script profiler: time and calls per script function and per object type (unit,
// formation, weapon and feature types), each self and total, and the slowest logic steps
// with what ran in them. Off, a hook costs one test of a flag: the task runs its plain
// tick (script/task.cpp) and the world's owners open no scope.
//
// Functions: a function's time runs while its thread runs it, callees included (total)
// or not (self); a native command counts as self time of the function that called it.
// Calls count every start of a function, by an event or by a call. Types: the time of
// one object's update (move, script, visual), nested objects' updates excluded from self
// (a formation's units); calls count the updates.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

enum class Kind : std::uint8_t { Function, Unit, Formation, Weapon, Feature };

// Read by the hooks; changed only through Start and Stop.
inline bool g_on = false;
inline bool On() { return g_on; }

// Clears every figure and starts collecting.
void Start();
void Stop();

// ---- hooks --------------------------------------------------------------------------
// A script function goes on running; call is true at a start (not a resume). key tells
// functions apart; file and function name it.
void EnterFunction(const void* key, std::string_view file, std::string_view function, bool call);
// Open function entries, and closing them down to a depth.
int Depth();
void LeaveTo(int depth);

// Times one object's update under its type.
class TypeScope {
 public:
  TypeScope(Kind kind, const void* type, std::string_view name) {
    if (g_on) [[unlikely]] Enter(kind, type, name);
  }
  ~TypeScope() {
    if (open_) Leave();
  }
  TypeScope(const TypeScope&) = delete;
  TypeScope& operator=(const TypeScope&) = delete;

 private:
  void Enter(Kind kind, const void* type, std::string_view name);
  void Leave();
  bool open_ = false;
};

// Around one logic step.
void BeginStep(long step);
void EndStep();

// ---- figures ------------------------------------------------------------------------
struct Row {
  Kind kind = Kind::Function;
  std::string name;  // "file: function" or the type's name
  std::uint64_t calls = 0;
  double selfMs = 0, totalMs = 0;
};
struct SlowStep {
  long step = 0;
  double ms = 0;
  std::vector<Row> top;  // the entries with the most self time in the step (selfMs, calls)
};
struct Figures {
  long steps = 0;
  double stepMs = 0;             // all steps together
  std::vector<Row> functions;    // by self time, most first
  std::vector<Row> types;        // by self time, most first
  std::vector<SlowStep> slowest;  // up to ten, slowest first
};
Figures Collect();
// The report --profile writes.
std::string FormatReport(const Figures& f);
const char* KindName(Kind k);

}  // namespace profiler
