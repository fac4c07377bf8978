// The world step, the engine's heart: 100 formations of 10 units and 10,000 live
// weapons, each weapon running a small script every step (move, test the scene border,
// destroy itself when out), then the collision pass. Beside it the same world in Lua 5.4
// (a coroutine per object, the same logic, every pair tested), and the collision pass
// alone with the grid and testing every pair (the target finder scan is in
// formation_bench.cpp). The world step also
// counts heap allocations per step once the objects exist (goal: none). Ratios are
// printed at the end.
#include <benchmark/benchmark.h>

#include <ctime>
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
#include "support/alloc_count.h"
#include "script/api_handlers.h"
#include "script/api_register.h"
#include "script/compiler.h"
#include "world/binding.h"
#include "world/collision.h"
#include "world/combat_api.h"
#include "world/feature.h"
#include "world/formation_lists.h"
#include "world/scene_border.h"
#include "world/script_api.h"
#include "world/unit.h"
#include "world/unit_data.h"
#include "world/weapon.h"

namespace {

constexpr int kFormations = 100;
constexpr int kSlots = 10;
constexpr int kWeapons = 10000;
constexpr float kArena = 60;

const std::vector<std::string> kWeaponScript = {
    "[OnStart]",
    "v := input0",
    "while(1)",
    "Position.X := Position.X + v",
    "if(Position.X > 60)",
    "v := 0 - v",
    "end",
    "if(Position.X < -60)",
    "v := 0 - v",
    "end",
    "if(Position.CheckInSceneBoarder == 0)",
    "Weapon.Destroy()",
    "end",
    "wait(1)",
    "end",
};
const std::vector<std::string> kUnitScript = {"[OnStart]", "while(1)", "wait(1)", "end"};

void RegisterOnce() {
  static bool done = [] {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    script_api::Provide(world::ScriptApi());
    script_api::Provide(world::CombatScriptApi());
    script_api::RegisterCommands();
    script_api::RegisterEngineVariables();
    script_api::RegisterFunctions();
    return true;
  }();
  (void)done;
}

// A deterministic spread of points over the arena: coordinate number salt of point i.
float Spread(int i, int salt) {
  unsigned h = (static_cast<unsigned>(i) * 2654435761u) ^ (static_cast<unsigned>(salt) * 40503u);
  h ^= h >> 13;
  h *= 2246822519u;
  h ^= h >> 16;
  return (static_cast<float>(h % 10007) / 10007.0f * 2 - 1) * kArena;
}

// The world: units spread over the arena on both sides (or all on side 2), weapons
// crossing it. Weapons pierce and deal no damage, so they hit every step and the world
// stays the same size.
struct BenchWorld {
  UnitData unitType;
  FormationData formationType;
  TWeaponData weaponType;
  SceneBorder border;
  FormationList side1{true};
  FormationList side2{false};
  CFeatureList features;
  CWeaponList weapons;
  world::DamageFieldQueue fields{&weapons, &side1, &side2};

  explicit BenchWorld(bool unitsOnBothSides) {
    RegisterOnce();
    world::Bind({.border = &border, .side1 = &side1, .side2 = &side2, .features = &features,
                 .weapons = &weapons, .damageFields = &fields});
    border.min = {-100, -100, -100};
    border.max = {100, 100, 100};
    unitType.radius = 1.5f;
    unitType.armor = 100;
    script::LoadScriptText(unitType.script, kUnitScript, "unit.script");
    for (int s = 0; s < kSlots; ++s) formationType.slots.push_back({&unitType, {static_cast<float>(s) * 2, 0, 0}, {}});
    weaponType.radius = 0.5f;
    weaponType.piercing = true;
    weaponType.speed = 0;
    script::LoadScriptText(weaponType.script, kWeaponScript, "weapon.script");
    for (int f = 0; f < kFormations; ++f) {
      FormationList& list = unitsOnBothSides && f % 2 == 0 ? side1 : side2;
      Formation& formation = list.Create("f", formationType, {Spread(f, 1), 0, Spread(f, 2)}, {}, {});
      for (int s = 0; s < kSlots; ++s) formation.StartUnitAtSlot(s);
    }
    for (int i = 0; i < kWeapons; ++i) {
      TScriptValue drift{0, 0.05f + static_cast<float>(i % 7) * 0.01f, {}};
      weapons.Fire(&weaponType, {Spread(i, 3), 0, Spread(i, 4)}, {0, 0, 1}, !unitsOnBothSides || i % 2 == 0,
                   {&drift, 1});
    }
  }
  ~BenchWorld() {
    weapons.Clear();
    side1.Clear();
    side2.Clear();
    world::Bind({});
  }
  void Step() {
    side1.Step();
    side2.Step();
    features.Step();
    weapons.Step();
    fields.Step();
  }
};

// CPU time of this thread: the machine is shared, so wall time says little.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::map<std::string, double>& Millis() {
  static std::map<std::string, double> m;
  return m;
}
void Note(benchmark::State& state, const char* name, double seconds) {
  Millis()[name] = seconds * 1e3 / static_cast<double>(state.iterations());
}

void BM_WorldStep(benchmark::State& state) {
  BenchWorld w(true);
  for (int i = 0; i < 3; ++i) w.Step();  // scripts at their loops, lists at full size
  const long before = alloc_count::Allocations();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    w.Step();
    seconds += CpuSeconds() - t0;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(alloc_count::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["weapons"] = static_cast<double>(w.weapons.Size());
  Note(state, "world", seconds);
}

// The same world in Lua: a coroutine per unit and per weapon with the same logic, the
// engine's part (motion, the border, every pair of the collision test) in Lua too.
const char* kLuaWorld = R"(
local units, weapons, unitCos, weaponCos = {}, {}, {}, {}
local minB, maxB = -100, 100
function start(formations, slots, nWeapons, spread)
  for f = 0, formations - 1 do
    local fx, fz = spread(f, 1), spread(f, 2)
    for s = 0, slots - 1 do
      local u = {x = fx + s * 2, y = 0, z = fz, r = 1.5, armor = 100, side = (f % 2 == 0) and 1 or 2,
                 active = true, collide = true}
      units[#units + 1] = u
      unitCos[#unitCos + 1] = coroutine.create(function() while true do coroutine.yield() end end)
    end
  end
  for i = 0, nWeapons - 1 do
    local w = {x = spread(i, 3), y = 0, z = spread(i, 4), vx = 0, vy = 0, vz = 0, r = 0.5,
               side = (i % 2 == 0) and 1 or 2, alive = true, collide = true}
    local v = 0.05 + (i % 7) * 0.01
    weapons[#weapons + 1] = w
    weaponCos[#weaponCos + 1] = coroutine.create(function()
      while true do
        w.x = w.x + v
        if w.x > 60 then v = -v end
        if w.x < -60 then v = -v end
        if not (w.x >= minB and w.x <= maxB and w.y >= minB and w.y <= maxB and w.z >= minB and w.z <= maxB) then
          w.alive = false
          return
        end
        coroutine.yield()
      end
    end)
  end
end
function step()
  local resume = coroutine.resume
  for i = 1, #unitCos do resume(unitCos[i]) end
  local kept, keptCos = {}, {}
  for i = 1, #weapons do
    local w = weapons[i]
    if w.alive then
      w.x, w.y, w.z = w.x + w.vx, w.y + w.vy, w.z + w.vz
      resume(weaponCos[i])
    end
    if w.alive then kept[#kept + 1] = w; keptCos[#keptCos + 1] = weaponCos[i] end
  end
  weapons, weaponCos = kept, keptCos
  local hits = 0
  for i = 1, #weapons do
    local w = weapons[i]
    if w.alive and w.collide then
      for j = 1, #units do
        local u = units[j]
        if u.active and u.side ~= w.side and u.collide then
          local dx, dy, dz = u.x - w.x, u.y - w.y, u.z - w.z
          local reach = w.r + u.r
          if dx * dx + dy * dy + dz * dz <= reach * reach then
            u.armor = u.armor - 0
            hits = hits + 1
          end
        end
      end
    end
  end
  return hits
end
)";

int LuaSpread(lua_State* L) {
  lua_pushnumber(L, Spread(static_cast<int>(lua_tointeger(L, 1)), static_cast<int>(lua_tointeger(L, 2))));
  return 1;
}

void BM_LuaWorldStep(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_dostring(L, kLuaWorld) != LUA_OK) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
  lua_getglobal(L, "start");
  lua_pushinteger(L, kFormations);
  lua_pushinteger(L, kSlots);
  lua_pushinteger(L, kWeapons);
  lua_pushcfunction(L, &LuaSpread);
  lua_call(L, 4, 0);
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    lua_getglobal(L, "step");
    lua_call(L, 0, 1);
    lua_pop(L, 1);
    seconds += CpuSeconds() - t0;
  }
  lua_close(L);
  Note(state, "lua world", seconds);
}

// The collision pass alone: 10,000 side-1 weapons against 1,000 side-2 units.
void Collisions(benchmark::State& state, bool bruteForce, const char* name) {
  BenchWorld w(false);
  w.Step();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    w.fields.Run(bruteForce);
    seconds += CpuSeconds() - t0;
  }
  Note(state, name, seconds);
}
void BM_CollisionGrid(benchmark::State& state) { Collisions(state, false, "grid"); }
void BM_CollisionBruteForce(benchmark::State& state) { Collisions(state, true, "brute force"); }

BENCHMARK(BM_WorldStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaWorldStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionBruteForce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& m = Millis();
  auto ratio = [&m](const char* slow, const char* fast, const char* what) {
    auto s = m.find(slow), f = m.find(fast);
    if (s != m.end() && f != m.end() && f->second > 0)
      std::printf("%s: %.2f ms vs %.2f ms CPU per step, %.1fx\n", what, f->second, s->second, s->second / f->second);
  };
  ratio("lua world", "world", "world step (ours vs Lua 5.4)");
  ratio("brute force", "grid", "collision pass (grid vs every pair)");
  return 0;
}
