/*
 * Times script functions and object-type updates into per-entry tallies found by a caller's key
 * pointer, and keeps the ten slowest logic steps with each step's top five entries. Push and Pop
 * keep two separate open-frame stacks, functions and types, and charge each frame its elapsed time
 * minus its nested frames as self time. Each entry opened in a step is listed once in stepTouched,
 * so EndStep can snapshot and reset only those. All state lives in g, which Start replaces whole.
 */
#include "script/profiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace profiler {
namespace {

// Nanoseconds on the monotonic steady clock, so a frame's elapsed time never goes negative when
// the wall clock is changed.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Entry {
  Kind kind;
  std::string name;
  std::uint64_t calls = 0;
  std::int64_t selfNs = 0, totalNs = 0;
  int active = 0;              // open frames of it (recursion counts its total once)
  std::int64_t stepSelfNs = 0;  // this step's self time
  std::uint64_t stepCalls = 0;
  bool touched = false;        // in the step's list
};

struct Open {
  int entry;
  std::int64_t start;
  std::int64_t child = 0;  // time of nested frames of the same stack
};

constexpr std::size_t kSlowest = 10;
constexpr std::size_t kTopPerStep = 5;

struct State {
  std::vector<Entry> entries;
  std::unordered_map<const void*, int> byKey;
  std::vector<Open> functions, types;  // two stacks: a type's self time leaves scripts in
  std::vector<int> stepTouched;
  long steps = 0, step = 0;
  std::int64_t stepStart = 0, stepNs = 0;
  std::vector<SlowStep> slowest;
};
State g;

// The entry of key, made or remade when the key now names something else (a freed type
// whose memory holds a new one).
int EntryOf(Kind kind, const void* key, std::string_view a, std::string_view b) {
  // The name is a, then ": ", then b, so a match has length a+2+b with that prefix and suffix. For
  // example, a "x.script" and b "Main" match "x.script: Main" (8+2+4=14).
  auto matches = [&](const Entry& e) {
    if (e.kind != kind) return false;
    if (b.empty()) return e.name == a;
    return e.name.size() == a.size() + 2 + b.size() && std::string_view(e.name).starts_with(a) &&
           std::string_view(e.name).ends_with(b);
  };
  auto it = g.byKey.find(key);
  if (it != g.byKey.end() && matches(g.entries[it->second])) return it->second;
  std::string name(a);
  if (!b.empty()) name.append(": ").append(b);
  // The same name seen before under another key (a type loaded again) adds up there.
  int index = -1;
  // A linear scan, done only when the key is new or now names something else. Names are unique per
  // kind, because one is pushed only when none is found.
  for (std::size_t i = 0; i < g.entries.size(); ++i)
    if (g.entries[i].kind == kind && g.entries[i].name == name) index = static_cast<int>(i);
  if (index < 0) {
    index = static_cast<int>(g.entries.size());
    g.entries.push_back(Entry{kind, std::move(name)});
  }
  g.byKey[key] = index;
  return index;
}

// A resume (call false) reopens the frame without counting a call.
void Push(std::vector<Open>& stack, int entry, bool call) {
  Entry& e = g.entries[entry];
  ++e.active;
  if (call) {
    ++e.calls;
    ++e.stepCalls;
  }
  if (!e.touched) {
    e.touched = true;
    g.stepTouched.push_back(entry);
  }
  stack.push_back({entry, Now()});
}

void Pop(std::vector<Open>& stack) {
  Open o = stack.back();
  stack.pop_back();
  const std::int64_t dt = Now() - o.start;
  Entry& e = g.entries[o.entry];
  // Self time is the frame's time minus its children's. For example, A open 10 ms calls B for 4
  // ms: B gets self 4 and adds 4 to A's child, so A gets self 6.
  e.selfNs += dt - o.child;
  e.stepSelfNs += dt - o.child;
  // Only the outermost frame of a recursive entry adds to total. For example, A (10 ms) calling A
  // (3 ms) adds 10, not 13.
  if (--e.active == 0) e.totalNs += dt;
  if (!stack.empty()) stack.back().child += dt;
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

Row RowOf(const Entry& e) { return {e.kind, e.name, e.calls, Ms(e.selfNs), Ms(e.totalNs)}; }

bool BySelf(const Row& a, const Row& b) {
  if (a.selfMs != b.selfMs) return a.selfMs > b.selfMs;
  return a.name < b.name;
}

}  // namespace

void Start() {
  g = State{};
  g_on = true;
}

// Open frames are closed first, so their time up to now is counted. The figures are kept for
// Collect.
void Stop() {
  while (!g.functions.empty()) Pop(g.functions);
  while (!g.types.empty()) Pop(g.types);
  g_on = false;
}

void EnterFunction(const void* key, std::string_view file, std::string_view function, bool call) {
  Push(g.functions, EntryOf(Kind::Function, key, file, function), call);
}

int Depth() { return static_cast<int>(g.functions.size()); }

void LeaveTo(int depth) {
  while (static_cast<int>(g.functions.size()) > depth) Pop(g.functions);
}

void TypeScope::Enter(Kind kind, const void* type, std::string_view name) {
  Push(g.types, EntryOf(kind, type, name, {}), true);
  open_ = true;
}

void TypeScope::Leave() {
  // Skips the pop when Stop has already closed every open type frame.
  if (!g.types.empty()) Pop(g.types);
}

void BeginStep(long step) {
  if (!g_on) return;
  g.step = step;
  g.stepStart = Now();
}

void EndStep() {
  if (!g_on) return;
  const std::int64_t ns = Now() - g.stepStart;
  ++g.steps;
  g.stepNs += ns;
  const double ms = Ms(ns);
  // A step is kept when fewer than ten are held, or when it is strictly slower than the fastest
  // one kept. A step equal to that one is dropped.
  const bool keep = g.slowest.size() < kSlowest || ms > g.slowest.back().ms;
  if (keep) {
    SlowStep s{g.step, ms, {}};
    for (int i : g.stepTouched) {
      const Entry& e = g.entries[i];
      s.top.push_back({e.kind, e.name, e.stepCalls, Ms(e.stepSelfNs), 0});
    }
    std::sort(s.top.begin(), s.top.end(), BySelf);
    if (s.top.size() > kTopPerStep) s.top.resize(kTopPerStep);
    // The step goes before the first faster one, so among equal times the earlier step stays
    // first. The list is then trimmed back to ten.
    auto at = std::find_if(g.slowest.begin(), g.slowest.end(), [ms](const SlowStep& o) { return ms > o.ms; });
    g.slowest.insert(at, std::move(s));
    if (g.slowest.size() > kSlowest) g.slowest.pop_back();
  }
  // Resetting only the touched entries keeps the cost down to what ran in this step.
  for (int i : g.stepTouched) {
    Entry& e = g.entries[i];
    e.stepSelfNs = 0;
    e.stepCalls = 0;
    e.touched = false;
  }
  g.stepTouched.clear();
}

Figures Collect() {
  Figures f;
  f.steps = g.steps;
  f.stepMs = Ms(g.stepNs);
  // Every kind other than Function goes to the types table.
  for (const Entry& e : g.entries) (e.kind == Kind::Function ? f.functions : f.types).push_back(RowOf(e));
  std::sort(f.functions.begin(), f.functions.end(), BySelf);
  std::sort(f.types.begin(), f.types.end(), BySelf);
  f.slowest = g.slowest;
  return f;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Function: return "function";
    case Kind::Unit: return "unit";
    case Kind::Formation: return "formation";
    case Kind::Weapon: return "weapon";
    case Kind::Feature: return "feature";
  }
  return "";
}

std::string FormatReport(const Figures& f) {
  std::string out;
  char line[512];
  auto add = [&](const char* fmt, auto... args) {
    // A line longer than the 512-byte buffer is cut short by snprintf.
    std::snprintf(line, sizeof line, fmt, args...);
    out += line;
  };
  add("Orvane script profile: %ld steps, %.3f ms in steps (%.4f ms a step)\n", f.steps, f.stepMs,
      f.steps ? f.stepMs / static_cast<double>(f.steps) : 0.0);
  auto table = [&](const char* title, const std::vector<Row>& rows, bool kinds) {
    add("\n%s, by self time\n", title);
    add("%12s %12s %10s  %s\n", "self ms", "total ms", "calls", kinds ? "type" : "function");
    for (const Row& r : rows) {
      if (kinds) add("%12.3f %12.3f %10llu  %s %s\n", r.selfMs, r.totalMs, static_cast<unsigned long long>(r.calls),
                     KindName(r.kind), r.name.c_str());
      else add("%12.3f %12.3f %10llu  %s\n", r.selfMs, r.totalMs, static_cast<unsigned long long>(r.calls),
               r.name.c_str());
    }
  };
  table("Script functions", f.functions, false);
  table("Object types (updates)", f.types, true);
  add("\nThe %zu slowest steps\n", f.slowest.size());
  for (const SlowStep& s : f.slowest) {
    add("step %ld: %.3f ms\n", s.step, s.ms);
    for (const Row& r : s.top)
      add("  %10.3f ms self %6llu calls  %s %s\n", r.selfMs, static_cast<unsigned long long>(r.calls),
          KindName(r.kind), r.name.c_str());
  }
  return out;
}

}  // namespace profiler
