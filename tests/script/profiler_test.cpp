// The script profiler: calls, self and total time per function (callees and waits
// included or left out as they should be), the slowest steps and the report.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "script/profiler.h"
#include "script/task.h"
#include "script_env.h"

using namespace script_test;

namespace {

const profiler::Row* Find(const std::vector<profiler::Row>& rows, std::string_view name) {
  for (const profiler::Row& r : rows)
    if (r.name.ends_with(name)) return &r;
  return nullptr;
}

// A thread that calls a busy function three times a step, through a middle function, and
// waits between steps: callees count in total, not in self, and waits count nowhere.
constexpr const char* kBusy =
    "[OnStart]\nStartThread(Main,Loop)\n"
    "[Loop]\nn := 0\nwhile(n < 4)\nn := n + 1\nCallFunction(Middle)\nwait(1)\nend\n"
    "[Middle]\nCallFunction(Busy)\nCallFunction(Busy)\nCallFunction(Busy)\n"
    "[Busy]\ni := 0\nwhile(i < 20000)\ni := i + 1\nend\n";

struct Profiled {
  Profiled() { profiler::Start(); }
  ~Profiled() { profiler::Stop(); }
};

// A task on the script, OnStart raised, ticked for that many logic steps with the
// profiler told of each; what the profiler holds then.
profiler::Figures Steps(TScript& script, long steps) {
  TScriptTask task;
  task.Bind(&script);
  task.RaiseEvent(kOnStart, "OnStart");
  for (long step = 0; step < steps; ++step) {
    profiler::BeginStep(step);
    task.Tick();
    profiler::EndStep();
  }
  return profiler::Collect();
}

}  // namespace

TEST(Profiler, CountsCallsAndSplitsSelfFromTotal) {
  auto script = Compile(kBusy);
  ASSERT_EQ(script->loadError, "");
  Profiled on;
  const profiler::Figures f = Steps(*script, 6);
  EXPECT_EQ(f.steps, 6);
  const profiler::Row* busy = Find(f.functions, ": Busy");
  const profiler::Row* middle = Find(f.functions, ": Middle");
  const profiler::Row* loop = Find(f.functions, ": Loop");
  const profiler::Row* start = Find(f.functions, ": OnStart");
  ASSERT_TRUE(busy && middle && loop && start);
  EXPECT_EQ(busy->calls, 12u);
  EXPECT_EQ(middle->calls, 4u);
  EXPECT_EQ(loop->calls, 1u);  // resumed after each wait, started once
  EXPECT_EQ(start->calls, 1u);
  // Busy does the work: first by self time; the callers' totals hold it.
  EXPECT_EQ(f.functions.front().name, busy->name);
  EXPECT_NEAR(busy->selfMs, busy->totalMs, 1e-9);
  EXPECT_LT(middle->selfMs, busy->selfMs);
  EXPECT_GE(middle->totalMs, busy->totalMs);
  EXPECT_GE(loop->totalMs, middle->totalMs);
  // Every step but the last two called Busy; the slowest steps name it first.
  ASSERT_FALSE(f.slowest.empty());
  EXPECT_LE(f.slowest.size(), 10u);
  for (std::size_t i = 1; i < f.slowest.size(); ++i) EXPECT_GE(f.slowest[i - 1].ms, f.slowest[i].ms);
  ASSERT_FALSE(f.slowest.front().top.empty());
  EXPECT_EQ(f.slowest.front().top.front().name, busy->name);
  EXPECT_EQ(f.slowest.front().top.front().calls, 3u);
}

TEST(Profiler, RecursionCountsItsTotalOnceAndTypesNestApart) {
  auto script = Compile("#taskvar d\n[OnStart]\nd := 0\nCallFunction(Down)\n"
                        "[Down]\nd := d + 1\nif(d < 5)\nCallFunction(Down)\nend\n");
  ASSERT_EQ(script->loadError, "");
  Profiled on;
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart");
  {
    int outerType = 0, innerType = 0;
    profiler::TypeScope outer(profiler::Kind::Formation, &outerType, "Wing");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    profiler::TypeScope inner(profiler::Kind::Unit, &innerType, "Dart");
    task.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const profiler::Figures f = profiler::Collect();
  const profiler::Row* down = Find(f.functions, ": Down");
  const profiler::Row* start = Find(f.functions, ": OnStart");
  ASSERT_TRUE(down && start);
  EXPECT_EQ(down->calls, 5u);
  EXPECT_LE(down->totalMs, start->totalMs);  // five nested frames, one total
  const profiler::Row* wing = Find(f.types, "Wing");
  const profiler::Row* dart = Find(f.types, "Dart");
  ASSERT_TRUE(wing && dart);
  EXPECT_EQ(wing->kind, profiler::Kind::Formation);
  EXPECT_EQ(dart->calls, 1u);
  EXPECT_GE(wing->totalMs, dart->totalMs + 1.5);
  EXPECT_GE(wing->selfMs, 1.5);  // its own sleep, not its unit's
  EXPECT_GE(dart->selfMs, 1.5);
  EXPECT_LT(wing->selfMs, wing->totalMs);
}

TEST(Profiler, ReportListsTablesAndSlowSteps) {
  auto script = Compile(kBusy);
  Profiled on;
  const std::string report = profiler::FormatReport(Steps(*script, 3));
  EXPECT_NE(report.find("Orvane script profile: 3 steps"), std::string::npos) << report;
  EXPECT_NE(report.find("Script functions, by self time"), std::string::npos);
  EXPECT_NE(report.find("Object types (updates), by self time"), std::string::npos);
  EXPECT_NE(report.find("The 3 slowest steps"), std::string::npos);
  // The busiest function heads its table.
  const std::size_t table = report.find("Script functions");
  const std::size_t firstRow = report.find('\n', report.find("function\n", table)) + 1;
  EXPECT_NE(report.substr(firstRow, report.find('\n', firstRow) - firstRow).find(": Busy"), std::string::npos) << report;
}

TEST(Profiler, OffCollectsNothing) {
  profiler::Start();
  profiler::Stop();
  auto script = Compile(kBusy);
  const profiler::Figures f = Steps(*script, 1);
  EXPECT_TRUE(f.functions.empty());
  EXPECT_EQ(f.steps, 0);
}
