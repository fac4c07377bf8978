// One logic step of 100,000 moving records, in the mix a busy scene has.
#include <benchmark/benchmark.h>

#include <vector>

#include "motion/position_record.h"

namespace {

constexpr int kRecords = 100000;

std::vector<PositionRecord> MakeRecords() {
  std::vector<PositionRecord> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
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
  std::vector<PositionRecord> records = MakeRecords();
  for (auto _ : state) {
    for (PositionRecord& p : records) p.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["ns_per_record"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kRecords,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepRecords)->Unit(benchmark::kMillisecond);

}  // namespace
