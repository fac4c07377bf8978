// The script interpreter against Lua 5.4 on the same programs: a loop of assignments,
// arithmetic and a condition, a loop of native calls, and 10,000 threads (coroutines)
// that wait a step and update a shared variable, and a shooter's ships (2,000 threads moving
// every step), also written in plain C++ as the floor. Ratios of CPU time are printed at the end (Lua / ours).
// The loop runs about five statements per iteration, each one op of the lowered form
// (script/code.h); its speed is bound by the chain of stores and loads of x, as Lua's is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "platform/dialog.h"
#include "script/compiler.h"
#include "script/expr/variables.h"
#include "script/host.h"
#include "script/task.h"

namespace {

std::map<std::string, double>& Times() {
  static std::map<std::string, double> t;
  return t;
}

std::unique_ptr<TScript> Compile(const std::vector<std::string>& lines) {
  static bool registered = [] {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    script_host::RegisterApi();
    return true;
  }();
  (void)registered;
  auto s = std::make_unique<TScript>();
  script::LoadScriptText(*s, lines, "bench.script");
  if (!s->loadError.empty()) std::fprintf(stderr, "%s\n", s->loadError.c_str());
  return s;
}

lua_State* NewLua(const char* chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_dostring(L, chunk) != LUA_OK) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
  return L;
}

// A state with the chunk loaded and its start(n) called (n coroutines made and run to
// their first yield).
lua_State* NewLuaStarted(const char* chunk, int n) {
  lua_State* L = NewLua(chunk);
  lua_getglobal(L, "start");
  lua_pushinteger(L, n);
  lua_call(L, 1, 0);
  return L;
}

// --- interpreter loop: 10^6 iterations -------------------------------------------------

const std::vector<std::string> kLoop = {
    "[OnStart]",
    "n := 0",
    "x := 0",
    "while(n < 1000000)",
    "n := n + 1",
    "x := x * 0.5 + n",
    "if(x > 100)",
    "x := x - 100",
    "end",
    "end",
    "Result0 := x",
};

// The loop body in Lua, then the loop as written above and as Lua programmers write it:
// a numeric for.
const std::string kLuaBody = "    x = x * 0.5 + n\n    if x > 100 then\n      x = x - 100\n    end\n";
const std::string kLuaLoop = "function loop()\n  local n = 0\n  local x = 0.0\n  while n < 1000000 do\n"
                             "    n = n + 1\n" + kLuaBody + "  end\n  return x\nend";
const std::string kLuaForLoop =
    "function loop()\n  local x = 0.0\n  for n = 1, 1000000 do\n" + kLuaBody + "  end\n  return x\nend";

void BM_ScriptLoop(benchmark::State& state) {
  auto script = Compile(kLoop);
  TScriptTask task;
  task.Bind(script.get());
  for (auto _ : state) {
    task.RaiseEvent(kOnStart, "");
    task.Tick();
    benchmark::DoNotOptimize(expr::results[0]);
  }
}

// Runs the chunk's function loop() once per iteration.
void RunLuaLoop(benchmark::State& state, const char* chunk) {
  lua_State* L = NewLua(chunk);
  for (auto _ : state) {
    lua_getglobal(L, "loop");
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
}

void BM_LuaLoop(benchmark::State& state) { RunLuaLoop(state, kLuaLoop.c_str()); }
void BM_LuaForLoop(benchmark::State& state) { RunLuaLoop(state, kLuaForLoop.c_str()); }

// --- native calls: 10^6 iterations of a two-argument command -------------------------------
// Camera.Shake has no handler in this program: the call costs what the engine adds.

const std::vector<std::string> kCommands = {
    "[OnStart]",
    "n := 0",
    "while(n < 1000000)",
    "n := n + 1",
    "Camera.Shake(n,n * 2)",
    "end",
};

const char* kLuaCommands = R"(
function calls()
  local n = 0
  while n < 1000000 do
    n = n + 1
    shake(n, n * 2)
  end
end)";

int LuaNothing(lua_State*) { return 0; }

void BM_ScriptCommands(benchmark::State& state) {
  auto script = Compile(kCommands);
  TScriptTask task;
  task.Bind(script.get());
  for (auto _ : state) {
    task.RaiseEvent(kOnStart, "");
    task.Tick();
  }
}

void BM_LuaCommands(benchmark::State& state) {
  lua_State* L = NewLua(kLuaCommands);
  lua_register(L, "shake", &LuaNothing);
  for (auto _ : state) {
    lua_getglobal(L, "calls");
    lua_call(L, 0, 0);
  }
  lua_close(L);
}

// --- 10,000 threads, each waits a step and updates a task variable; 100 steps ------------

constexpr int kThreads = 10000;
constexpr int kSteps = 100;

const std::vector<std::string> kThreadScript = {
    "#taskvar count",
    "[Worker]",
    "while(1)",
    "wait(1)",
    "count := count + 1",
    "end",
};

const char* kLuaThreads = R"(
count = 0
local cos = {}
function start(n)
  cos = {}
  for i = 1, n do
    cos[i] = coroutine.create(function()
      while true do
        coroutine.yield()
        count = count + 1
      end
    end)
  end
  for i = 1, n do coroutine.resume(cos[i]) end  -- run to the first wait
end
function steps(k)
  local resume = coroutine.resume
  for s = 1, k do
    for i = 1, #cos do resume(cos[i]) end
  end
end)";

void BM_ScriptThreads(benchmark::State& state) {
  auto script = Compile(kThreadScript);
  TScriptFunction* worker = script->FindFunction("Worker");
  TScriptTask task;
  task.Bind(script.get());
  for (int i = 0; i < kThreads; ++i) task.AddThread("", worker);
  task.Tick();  // every thread runs to its first wait
  for (auto _ : state) {
    for (int s = 0; s < kSteps; ++s) task.Tick();
  }
  benchmark::DoNotOptimize(task.taskVariables[0]);
}

void BM_LuaThreads(benchmark::State& state) {
  lua_State* L = NewLuaStarted(kLuaThreads, kThreads);
  for (auto _ : state) {
    lua_getglobal(L, "steps");
    lua_pushinteger(L, kSteps);
    lua_call(L, 1, 0);
  }
  lua_close(L);
}

// --- shooter workload: 2,000 ships, each step moves, scores and wraps, then waits --------
// One iteration is one step of all ships; the counter ns_per_thread_step divides by 2,000.

constexpr int kShips = 2000;

const std::vector<std::string> kShipScript = {
    "[Ship]",
    "x := input0",
    "y := 100",
    "vx := 0.5",
    "vy := -0.25",
    "s := 0",
    "while(1)",
    "x := x + vx",
    "y := y + vy",
    "s := x * 0.5 + y",
    "if(y < 0)",
    "y := y + 200",
    "end",
    "wait(1)",
    "end",
};

const char* kLuaShips = R"(
local cos = {}
function start(n)
  cos = {}
  for i = 1, n do
    cos[i] = coroutine.create(function(x0)
      local x, y, vx, vy, s = x0, 100.0, 0.5, -0.25, 0.0
      while true do
        x = x + vx
        y = y + vy
        s = x * 0.5 + y
        if y < 0 then
          y = y + 200
        end
        coroutine.yield()
      end
    end)
  end
  for i = 1, n do coroutine.resume(cos[i], i) end  -- run to the first wait
end
function step()
  local resume = coroutine.resume
  for i = 1, #cos do resume(cos[i]) end
end)";

void ShipCounter(benchmark::State& state) {
  state.counters["ns_per_thread_step"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kShips, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScriptShooter(benchmark::State& state) {
  auto script = Compile(kShipScript);
  TScriptFunction* ship = script->FindFunction("Ship");
  TScriptTask task;
  task.Bind(script.get());
  for (int i = 0; i < kShips; ++i) {
    TScriptValue x0{0, static_cast<float>(i), {}};
    task.AddThread("", ship, std::span<const TScriptValue>(&x0, 1));
  }
  task.Tick();
  for (auto _ : state) task.Tick();
  ShipCounter(state);
}

void BM_LuaShooter(benchmark::State& state) {
  lua_State* L = NewLuaStarted(kLuaShips, kShips);
  for (auto _ : state) {
    lua_getglobal(L, "step");
    lua_call(L, 0, 0);
  }
  lua_close(L);
  ShipCounter(state);
}

// The floor: the same arithmetic on plain structs, as a hand-written game loop would do it.
void BM_CppShooter(benchmark::State& state) {
  struct Ship { float x, y, vx, vy, s; };
  std::vector<Ship> ships(kShips);
  for (int i = 0; i < kShips; ++i) ships[i] = {static_cast<float>(i), 100.0f, 0.5f, -0.25f, 0.0f};
  for (auto _ : state) {
    for (Ship& p : ships) {
      p.x = p.x + p.vx;
      p.y = p.y + p.vy;
      p.s = p.x * 0.5f + p.y;
      if (p.y < 0) p.y = p.y + 200;
    }
    benchmark::ClobberMemory();
  }
  ShipCounter(state);
}

BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaForLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptThreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaThreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptShooter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaShooter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CppShooter)->Unit(benchmark::kMicrosecond);

// Keeps the CPU time per iteration of every run (the median when repeated) to print the
// ratios. On a busy machine run with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true: both engines then share the same noise.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Iteration || median) Times()[r.run_name.str()] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [](const char* ours, const char* peer) {
    auto& t = Times();
    if (!t.count(ours) || !t.count(peer) || t[ours] == 0) return;
    std::printf("%-18s %s / %s = %.3f  (above 1: the script engine is faster)\n", ours, peer + 3, ours + 3,
                t[peer] / t[ours]);
  };
  ratio("BM_ScriptLoop", "BM_LuaLoop");
  ratio("BM_ScriptLoop", "BM_LuaForLoop");
  ratio("BM_ScriptCommands", "BM_LuaCommands");
  ratio("BM_ScriptThreads", "BM_LuaThreads");
  ratio("BM_ScriptShooter", "BM_LuaShooter");
  ratio("BM_ScriptShooter", "BM_CppShooter");
  benchmark::Shutdown();
  return 0;
}
