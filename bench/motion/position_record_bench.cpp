// One logic step of moving records, in the mix a busy scene has: 100,000 of them (47 MB,
// bound by memory traffic) and 5,000 (which stay in cache: the cost of the work itself).
#include <benchmark/benchmark.h>

#include <vector>

#include "motion/position_record.h"

namespace {

std::vector<PositionRecord> MakeRecords(int count) {
  std::vector<PositionRecord> records(count);
  for (int i = 0; i < count; ++i) {
    PositionRecord& p = records[i];
    float f = static_cast<float>(i % 97);
    switch (i % 4) {
      case 0:  // free flight, spinning
        p.translation.StartFree({0.1f * f, 0, 1});
        p.rotationZ.StartFree(0.01f);
        break;
      case 1:  // steering toward a point
        p.translation.distanceDecay = 0.01f;
        p.translation.maxSpeed = 2;
        p.translation.maxAccelerate = 0.1f;
        p.translation.StartSteer({f, 0, 100}, 1 << 30);
        p.rotationY.distanceDecay = 0.05f;
        p.rotationY.StartSteer(f, 1 << 30);
        break;
      case 2:  // heading-driven missile
        p.motionType = PositionRecord::kHeading;
        p.translation.scalarSpeed = 1;
        p.translation.StartFree({});
        p.rotationY.StartFree(0.02f);
        break;
      default:  // parked
        p.translation.position = {f, 0, f};
        break;
    }
  }
  return records;
}

void BM_StepRecords(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PositionRecord> records = MakeRecords(count);
  for (auto _ : state) {
    for (PositionRecord& p : records) p.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_record"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepRecords)->Arg(100000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
