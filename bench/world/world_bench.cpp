// The world step, the engine's heart: 100 formations of 10 units and 10,000 live
// weapons, each weapon running a small script every step (move, test the scene border,
// destroy itself when out), then the collision pass. Beside it the same world in Lua 5.4
// (a coroutine per object, the same logic, the same grid broad phase built each step),
// and the collision pass alone with the grid and testing every pair (the target finder
// scan is in formation_bench.cpp). The world step also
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
// engine's part (motion, the border, the collision pass) in Lua too. The collision pass
// is the engine's: each step a uniform grid over the x-z plane of each side's active,
// colliding units (about one unit per cell, at most 256 cells a side, filled by a
// counting sort), then each weapon looks in the cells its reach covers, keeps the units
// within reach along x and z, sorts them into list order and tests them.
const char* kLuaWorld = R"(
local units, weapons, unitCos, weaponCos = {{}, {}}, {}, {}, {}
local minB, maxB = -100, 100
local floor, sqrt, abs, min, max, huge = math.floor, math.sqrt, math.abs, math.min, math.max, math.huge
local sort = table.sort

local function newGrid()
  return {units = {}, xs = {}, zs = {}, cellOf = {}, start = {}, byCell = {}, found = {}, n = 0, nFound = 0,
          nx = 0, nz = 0, cell = 1, x0 = 0, z0 = 0, rMin = 0, rMax = 0}
end
local grids = {newGrid(), newGrid()}

local function cellIndex(v, lo, cell, count)
  local t = (v - lo) / cell
  if not (t >= 0) then return 0 end
  if t >= count then return count - 1 end
  return min(floor(t), count - 1)
end

local function cellsAlong(span, cell, side)
  local c = span / cell
  if c >= 0 and c < side then return floor(c) + 1 end
  return side + 1
end

local function build(g, list)
  local gu, xs, zs = g.units, g.xs, g.zs
  local n, x0, x1, z0, z1, rMin, rMax = 0, huge, -huge, huge, -huge, huge, -huge
  for i = 1, #list do
    local u = list[i]
    if u.active and u.collide then
      local x, z, r = u.x, u.z, u.r
      n = n + 1
      gu[n], xs[n], zs[n] = u, x, z
      if r < rMin then rMin = r end
      if r > rMax then rMax = r end
      if x < x0 then x0 = x end
      if x > x1 then x1 = x end
      if z < z0 then z0 = z end
      if z > z1 then z1 = z end
    end
  end
  for i = n + 1, g.n do gu[i] = nil end
  g.n, g.rMin, g.rMax = n, rMin, rMax
  if n == 0 then return end
  local side = max(1, min(256, floor(sqrt(n))))
  local extent = max(x1 - x0, z1 - z0)
  local cell = extent / side
  if not (cell > 0) then cell = extent > 0 and extent or 1 end
  local nx, nz = cellsAlong(x1 - x0, cell, side), cellsAlong(z1 - z0, cell, side)
  g.x0, g.z0, g.cell, g.nx, g.nz = x0, z0, cell, nx, nz
  -- start[c + 1] is where cell c (from 0) begins in byCell, start[c + 2] where it ends.
  local start, cellOf, byCell = g.start, g.cellOf, g.byCell
  local cells = nx * nz
  for c = 1, cells + 1 do start[c] = 0 end
  for i = 1, n do
    local c = cellIndex(zs[i], z0, cell, nz) * nx + cellIndex(xs[i], x0, cell, nx)
    cellOf[i] = c
    start[c + 2] = start[c + 2] + 1
  end
  for c = 2, cells + 1 do start[c] = start[c] + start[c - 1] end
  for i = 1, n do
    local c = cellOf[i] + 1
    local at = start[c] + 1
    byCell[at] = i
    start[c] = at
  end
  for c = cells + 1, 2, -1 do start[c] = start[c - 1] end
  start[1] = 0
end

function start(formations, slots, nWeapons, spread)
  for f = 0, formations - 1 do
    local fx, fz = spread(f, 1), spread(f, 2)
    local side = (f % 2 == 0) and 1 or 2
    for s = 0, slots - 1 do
      local u = {x = fx + s * 2, y = 0, z = fz, r = 1.5, armor = 100, side = side, active = true, collide = true}
      units[side][#units[side] + 1] = u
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
  build(grids[1], units[1])
  build(grids[2], units[2])
  local hits = 0
  for i = 1, #weapons do
    local w = weapons[i]
    local g = grids[w.side == 1 and 2 or 1]
    if w.alive and w.collide and g.n > 0 then
      local px, pz, r = w.x, w.z, w.r
      local reach = max(abs(r + g.rMin), abs(r + g.rMax)) * 1.001 + 1e-6
      local cell, nx, nz, x0, z0 = g.cell, g.nx, g.nz, g.x0, g.z0
      local cx0, cx1 = cellIndex(px - reach, x0, cell, nx), cellIndex(px + reach, x0, cell, nx)
      local cz0, cz1 = cellIndex(pz - reach, z0, cell, nz), cellIndex(pz + reach, z0, cell, nz)
      local start, byCell, xs, zs, found = g.start, g.byCell, g.xs, g.zs, g.found
      local k = 0
      for cz = cz0, cz1 do
        local row = cz * nx
        for j = start[row + cx0 + 1] + 1, start[row + cx1 + 2] do
          local ui = byCell[j]
          if abs(xs[ui] - px) <= reach and abs(zs[ui] - pz) <= reach then
            k = k + 1
            found[k] = ui
          end
        end
      end
      for j = k + 1, g.nFound do found[j] = nil end
      g.nFound = k
      if k > 1 then sort(found) end
      local gu = g.units
      for j = 1, k do
        local u = gu[found[j]]
        if u.collide and w.alive and w.collide then
          local dx, dy, dz = u.x - w.x, u.y - w.y, u.z - w.z
          local within = w.r + u.r
          if dx * dx + dy * dy + dz * dz <= within * within then
            u.armor = u.armor - 0
            hits = hits + 1
          end
        end
        if not w.alive then break end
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
