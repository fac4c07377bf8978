// What running work apart costs: a child process with nothing to do, one that sends a
// megabyte back, and orvane-mesh's whole conversion of a small animated glTF model (the
// importer in its child process, the result decoded here).
#include <benchmark/benchmark.h>

#include "platform/isolate.h"
#include "tools/mesh/convert.h"

namespace {

const platform::IsolatedWork kNothing("bench-nothing", [](std::string_view, std::string&) {});
const platform::IsolatedWork kMegabyte("bench-megabyte",
                                       [](std::string_view, std::string& reply) { reply.assign(1 << 20, 'x'); });

void BM_RunIsolatedNothing(benchmark::State& state) {
  for (auto _ : state) {
    platform::IsolatedResult r = platform::RunIsolated(kNothing, {});
    if (r.end != platform::IsolatedEnd::Done) state.SkipWithError(r.why.c_str());
  }
}
BENCHMARK(BM_RunIsolatedNothing)->Unit(benchmark::kMillisecond);

void BM_RunIsolatedMegabyte(benchmark::State& state) {
  for (auto _ : state) {
    platform::IsolatedResult r = platform::RunIsolated(kMegabyte, {});
    if (r.reply.size() != 1 << 20) state.SkipWithError(r.why.c_str());
  }
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_RunIsolatedMegabyte)->Unit(benchmark::kMillisecond);

void BM_ConvertAnimatedGltf(benchmark::State& state) {
  const std::string path = ORVANE_SOURCE_DIR "/fuzz/corpus/mesh_import/animated.gltf";
  for (auto _ : state) {
    mesh_tool::Model model;
    std::string error;
    std::vector<std::string> notes;
    if (!mesh_tool::Convert(path, {}, model, error, notes)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(model.parts.data());
  }
}
BENCHMARK(BM_ConvertAnimatedGltf)->Unit(benchmark::kMillisecond);

}  // namespace
