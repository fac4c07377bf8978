// The engine's elementary functions beside the C library's, on the arguments game state
// gives them: angles of a few turns, positions for atan2, the expression operator's pow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "math/elementary.h"

namespace {

std::vector<float> Uniform(float lo, float hi) {
  std::vector<float> v(4096);
  std::uint32_t s = 12345;
  for (float& x : v) {
    s = s * 1664525u + 1013904223u;
    x = lo + (hi - lo) * static_cast<float>(s >> 8) * 0x1p-24f;
  }
  return v;
}

// Both sides are called through a pointer, so neither is inlined into the loop.
void Unary(benchmark::State& state, float (*f)(float), float lo, float hi) {
  const std::vector<float> in = Uniform(lo, hi);
  for (auto _ : state) {
    float sum = 0;
    for (float x : in) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void Binary(benchmark::State& state, float (*f)(float, float), float lo, float hi) {
  const std::vector<float> a = Uniform(lo, hi), b = Uniform(-hi, hi);
  for (auto _ : state) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += f(a[i], b[(i * 7) % b.size()] * 0.01f);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(a.size()));
}

float OurSin(float x) { return elem::Sin(x); }
float LibSin(float x) { return std::sin(x); }
float OurTan(float x) { return elem::Tan(x); }
float LibTan(float x) { return std::tan(x); }
float OurAtan2(float y, float x) { return elem::Atan2(y, x); }
float LibAtan2(float y, float x) { return std::atan2(y, x); }
float OurPow(float x, float y) { return elem::Pow(x, y); }
float LibPow(float x, float y) { return std::pow(x, y); }

BENCHMARK_CAPTURE(Unary, ours_sin, OurSin, -8.0f, 8.0f);
BENCHMARK_CAPTURE(Unary, libm_sin, LibSin, -8.0f, 8.0f);
BENCHMARK_CAPTURE(Unary, ours_tan, OurTan, -8.0f, 8.0f);
BENCHMARK_CAPTURE(Unary, libm_tan, LibTan, -8.0f, 8.0f);
BENCHMARK_CAPTURE(Binary, ours_atan2, OurAtan2, -500.0f, 500.0f);
BENCHMARK_CAPTURE(Binary, libm_atan2, LibAtan2, -500.0f, 500.0f);
BENCHMARK_CAPTURE(Binary, ours_pow, OurPow, 0.0f, 100.0f);
BENCHMARK_CAPTURE(Binary, libm_pow, LibPow, 0.0f, 100.0f);

}  // namespace
