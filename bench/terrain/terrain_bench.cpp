// The height terrain per logic step and per ground-height query.
//   TerrainStep: a camera looking down the strip, tiles scrolling at 2 units per step;
//     counters: tiles added and removed per step, and heap allocations per step where
//     the tests' counting allocator is built (a tree with tests).
//   GetHeightAtPoint/N: one query on a strip of N tiles (the time must not grow with N).
#include <benchmark/benchmark.h>

#include <cmath>

#include "render/camera.h"
#include "terrain/height_terrain.h"
#ifdef TERRAIN_BENCH_COUNTS_ALLOCATIONS
#include "support/alloc_count.h"
#endif

namespace {

long Allocations() {
#ifdef TERRAIN_BENCH_COUNTS_ALLOCATIONS
  return alloc_count::Allocations();
#else
  return 0;
#endif
}

constexpr float kSize = 100;

void Fill(CHeightTerrain& t, int blocks) {
  t.blocks.params = {kSize, 30, kSize, 4, 8};
  std::vector<std::string> order;
  for (int b = 0; b < blocks; ++b) {
    HeightGrid g{33, 33, {}};
    for (int i = 0; i < 33 * 33; ++i) g.values.push_back(0.5f + 0.5f * std::sin(float(i * (b + 1))));
    const std::string name = "B" + std::to_string(b);
    t.blocks.Add(name).grid = g;
    order.push_back(name);
  }
  order.insert(order.begin() + 1, "[Loop");
  order.push_back("]");
  t.order.Parse(order, t.blocks);
  t.started = true;
}

void TerrainStep(benchmark::State& state) {
  CHeightTerrain terrain;
  Fill(terrain, 4);
  CCamera camera(800.0f / 600.0f);
  camera.SetPosition(0, {0, 600, -200}, 0, 0, 0, 0);
  camera.SetLookAt(0, {0, 0, 300}, 0, 0, 0, 0);
  camera.SetFar(3000);
  terrain.speed.Set(-2);
  const TerrainViewBox box = ViewBoxOf(camera);
  for (int i = 0; i < 200; ++i) terrain.Update(box);  // the ring reaches its size
  double added = 0, removed = 0;
  long steps = 0;
  const long before = Allocations();
  for (auto _ : state) {
    const float front = terrain.tiles.Front().z, back = terrain.tiles.Back().z;
    terrain.Update(box);
    added += std::round((terrain.tiles.Front().z - (front - 2)) / kSize);
    removed += std::round((terrain.tiles.Back().z - (back - 2)) / kSize);
    ++steps;
  }
  state.counters["tiles"] = terrain.tiles.Size();
  state.counters["added/step"] = added / double(steps);
  state.counters["removed/step"] = removed / double(steps);
#ifdef TERRAIN_BENCH_COUNTS_ALLOCATIONS
  state.counters["allocs/step"] = double(Allocations() - before) / double(steps);
#else
  (void)before;
#endif
}
BENCHMARK(TerrainStep);

void GetHeightAtPoint(benchmark::State& state) {
  CHeightTerrain terrain;
  Fill(terrain, 4);
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) terrain.tiles.PushBack({i % 2 == 0 ? 0 : 2, -float(i) * kSize});  // block entries only
  float x = 0, z = 0, sum = 0;
  for (auto _ : state) {
    sum += terrain.GetHeightAtPoint(x, z);
    x += 7.3f;
    z -= 13.1f;
    if (z < -float(n) * kSize + kSize) z = 0;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(GetHeightAtPoint)->Arg(8)->Arg(64)->Arg(512)->Arg(4096);

}  // namespace
