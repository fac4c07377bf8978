// Costs of the world's formations and target finders, CPU only:
//   - a target finder scan over 1,000 candidates (10 side-2 formations of 100 units)
//     with capacity 8, by the distance rule with and without random error;
//   - a step of both formation lists, 100 formations x 10 units, every unit running a
//     small script (move, wait a step) and every formation scanning the 500 units of
//     the other side each step.
// Counter: heap allocations per scan or step (must be 0 once the objects exist).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "motion/position_record.h"
#include "script/api_register.h"
#include "shell/paths.h"
#include "support/alloc_count.h"
#include "world/binding.h"
#include "world/formation_lists.h"
#include "world/script_api.h"
#include "world/unit_api.h"
#include "world/unit_data.h"

namespace {

namespace fs = std::filesystem;

// A scratch game root, removed at the end.
struct ScratchRoot {
  ScratchRoot() {
    std::string tmpl = (fs::temp_directory_path() / "orvane-world-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
  }
  ~ScratchRoot() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((fs::path(dir) / relative).parent_path());
    std::ofstream(fs::path(dir) / relative) << text;
  }
  const std::string& Path() const { return dir; }
  std::string dir;
};

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  script_api::Provide(world::ScriptApi());
  script_api::Provide(world::UnitsApi());
  script_api::Provide(world::TargetFinderApi());
  script_api::RegisterCommands();
  script_api::RegisterEngineVariables();
  script_api::RegisterFunctions();
}

// Formation types "Line<n>" of n units, placed 10 apart along x, with a small script.
struct World {
  World() {
    RegisterOnce();
    paths::SetGameRoot(root.Path());
    root.Write("data/unit.script",
               "[OnStart]\nwhile(1)\nPosition.MoveXYZ(5,0,0,0.01)\nwait(1)\nend\n");
    root.Write("data/wing.script", "[OnStart]\nwhile(1)\nTF.ScanTarget()\nwait(1)\nend\n");
    root.Write("data/units.txt", "[Ship]\narmor=100\nTargetCount=4\nobjscale=1\nscript=unit.script\n[Idle]\narmor=10\n");
    types.LoadUnitsFromDir("$\\data", "units.txt");
    world::Bind({.side1 = &side1, .side2 = &side2, .types = &types});
  }
  ~World() {
    side1.Clear();
    side2.Clear();
    world::Bind({});
  }
  void Type(const std::string& name, int slots, const std::string& unit, bool scripted) {
    std::string text = "[" + name + "]\nTargetCount=2\n";
    if (scripted) text += "script=wing.script\n";
    for (int i = 1; i <= slots; ++i)
      text += "unit" + std::to_string(i) + "=" + unit + "\noffsetx" + std::to_string(i) + "=" +
              std::to_string(i * 10) + "\n";
    root.Write("data/" + name + ".txt", text);
    types.LoadFormationsFromDir("$\\data", name + ".txt");
  }
  void Fill(FormationList& list, const std::string& type, int count, float z) {
    for (int i = 0; i < count; ++i) {
      Formation& f = list.Create("f", *types.formations.Find(type), {0, 0, z + 50.0f * static_cast<float>(i)}, {}, {});
      for (int s = 0; s < f.SlotCount(); ++s) f.StartUnitAtSlot(s);
    }
  }
  ScratchRoot root;
  UnitAndFormationData types;
  FormationList side1{true};
  FormationList side2{false};
};

void BM_TargetScan(benchmark::State& state) {
  World w;
  w.Type("Hundred", 100, "Idle", false);
  w.Fill(w.side2, "Hundred", 10, 100);
  PositionRecord observer;
  TargetFinder finder;
  finder.Setup(&observer, true, 8, TargetFinder::kDistance);
  finder.evaluateError = static_cast<float>(state.range(0));
  finder.Scan(w.side1.Count() ? &w.side1 : nullptr, &w.side2);
  const long before = alloc_count::Allocations();
  for (auto _ : state) {
    finder.Scan(&w.side1, &w.side2);
    benchmark::DoNotOptimize(finder.Count());
  }
  state.counters["allocs/scan"] =
      benchmark::Counter(static_cast<double>(alloc_count::Allocations() - before) / state.iterations());
  state.counters["found"] = finder.Count();
}
BENCHMARK(BM_TargetScan)->Arg(0)->Arg(5);

void BM_FormationStep(benchmark::State& state) {
  World w;
  w.Type("Ten", 10, "Ship", true);
  w.Fill(w.side1, "Ten", 50, 0);
  w.Fill(w.side2, "Ten", 50, 3000);
  for (int i = 0; i < 3; ++i) {  // OnStart threads run and settle into their loops
    w.side1.Step();
    w.side2.Step();
  }
  const long before = alloc_count::Allocations();
  for (auto _ : state) {
    w.side1.Step();
    w.side2.Step();
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(alloc_count::Allocations() - before) / state.iterations());
}
BENCHMARK(BM_FormationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
