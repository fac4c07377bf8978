// Loading large generated scripts: the compiler's work must grow linearly (or n log n)
// with a function's size. Each shape is run at several sizes; Google Benchmark fits the
// complexity. Files are written once to a temporary folder and loaded from disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dialog.h"
#include "script/compiler.h"
#include "script/host.h"

namespace {

namespace fs = std::filesystem;

void RegisterOnce() {
  static bool registered = [] {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    script_host::RegisterApi();
    return true;
  }();
  (void)registered;
}

// n nested "if(1)" lines, then n "end" lines.
std::string NestedIfs(int n) {
  std::string s = "[OnStart]\n";
  for (int i = 0; i < n; ++i) s += "if(1)\n";
  for (int i = 0; i < n; ++i) s += "end\n";
  return s;
}

// n labels, each followed by a goto to the label before it.
std::string LabelsAndGotos(int n) {
  std::string s = "[OnStart]\n";
  for (int i = 0; i < n; ++i) {
    s += "->l" + std::to_string(i) + "\n";
    s += "goto l" + std::to_string(i > 0 ? i - 1 : 0) + "\n";
  }
  return s;
}

// n distinct locals, each assigned twice.
std::string ManyLocals(int n) {
  std::string s = "[OnStart]\n";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) s += "v" + std::to_string(i) + " := 1\n";
  return s;
}

// if/elseif/else chains one after another, each with a while, break and continue.
std::string Chains(int n) {
  std::string s = "[OnStart]\nx := 0\n";
  for (int i = 0; i < n; ++i)
    s += "if(x)\nx := 1\nelseif(x > 1)\nwhile(x)\nbreak\ncontinue\nend\nelse\nx := 2\nend\n";
  return s;
}

std::string WriteScript(const std::string& name, const std::string& text) {
  fs::path dir = fs::temp_directory_path() / "orvane_load_bench";
  fs::create_directories(dir);
  fs::path p = dir / name;
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return p.string();
}

template <std::string (*Make)(int)>
void BM_Load(benchmark::State& state) {
  RegisterOnce();
  int n = static_cast<int>(state.range(0));
  std::string text = Make(n);
  std::string path = WriteScript("load_" + std::to_string(n) + ".script", text);
  for (auto _ : state) {
    TScript script;
    bool ok = script::LoadScriptFile(script, path, true);
    if (!ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(script.functions.data());
  }
  state.SetComplexityN(n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_Load<NestedIfs>)->Name("Load/NestedIfs")->RangeMultiplier(2)->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Load<LabelsAndGotos>)->Name("Load/LabelsAndGotos")->RangeMultiplier(2)->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Load<ManyLocals>)->Name("Load/ManyLocals")->RangeMultiplier(2)->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Load<Chains>)->Name("Load/Chains")->RangeMultiplier(2)->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
