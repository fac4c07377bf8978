// Writing and reading input replays: an hour of play (225,000 steps) with the stick
// moving every step, a key changing every 10 steps and a mouse move every 30.
#include <benchmark/benchmark.h>

#include "input/replay_file.h"

namespace {

// Builds a replay of the given number of steps. Stick axis 0 advances by 97 per step and wraps at
// 65536, the other axes stay at 32767, and key 32 flips every 10 steps.
input::Replay Hour(int steps) {
  input::Replay r;
  r.joystick = input::JoystickOpen::Connected;
  r.steps.resize(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    input::ReplayStep& s = r.steps[static_cast<std::size_t>(i)];
    s.joystick.axes.fill(32767);
    s.joystick.axes[0] = static_cast<std::uint32_t>((i * 97) % 65536);
    s.joystick.pov = 65535;
    input::SetKeyBit(s.keys, 32, (i / 10) % 2 == 1);
    // One move every 30 steps: step 30 moves to (30, 30), and step 660 to (20, 180).
    if (i % 30 == 0) s.events.push_back({input::InputEvent::Move, i % 640, i % 480});
  }
  return r;
}

void BM_EncodeReplay(benchmark::State& state) {
  const input::Replay r = Hour(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = input::EncodeReplay(r);
    // Keeps the last encoded size for the file_bytes counter.
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeReplay)->Arg(225000)->Unit(benchmark::kMillisecond);

void BM_DecodeReplay(benchmark::State& state) {
  // The bytes are encoded once outside the loop so that only decoding is timed, and every decode
  // starts from an empty Replay.
  const std::string bytes = input::EncodeReplay(Hour(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    input::Replay r;
    std::string error;
    benchmark::DoNotOptimize(input::DecodeReplay(bytes, r, error));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeReplay)->Arg(225000)->Unit(benchmark::kMillisecond);

}  // namespace
