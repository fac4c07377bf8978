// The demo level in a copy of game/ whose main script starts the level at once (or its
// boss fight), at 640 x 480 or 800 x 600, with bloom off or on. Figures per logic step:
// the processor time of an orvane process (all its threads, the software renderer's
// included), headless (the step alone) and drawn under SDL's offscreen driver with Mesa's
// software renderer (step and frame); and the wall time of the drawn run, which the real
// main loop paces at one step per 16 ms at best, as steps per second. Each figure is the
// difference between a long and a short run over the steps between them, so the start-up
// and the loading of the level cancel out. frame_ms is drawn minus headless.
// Run it on an otherwise idle machine: the software renderer's threads share its cores.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kShort = 60;
constexpr long kLong = 660;

struct Setup {
  int width, height;
  bool bloom, boss;
};

fs::path LevelCopy(const Setup& setup) {
  fs::path root = fs::temp_directory_path() / ("orvane-level-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(ORVANE_GAME_DIR, root, fs::copy_options::recursive);
  std::ofstream(root / "Global" / "Settings.txt")
      << "Resolution=" << setup.width << "*" << setup.height << "\nfullscreen=0\nshadow=1\ndeadzone=0.1\n";
  std::ofstream script(root / "Global" / "GameMain.script");
  script << "[OnStart]\nFrame.LoadGlobalSoundFromDir(\"$\\Sounds\")\n";
  // As the B key switches it on.
  if (setup.bloom)
    script << "Bloom.Open()\nBloom.Threshold := 0.7\nBloom.GlowWeight := 0.8\nBloom.SrcWeight := 1\n"
            "Bloom.SizeX := 0.004\nBloom.SizeY := 0.005\n";
  script << "Frame.StartScene(\"$\\Scenes\\Level.script\"" << (setup.boss ? ",2" : "") << ")\n";
  return root;
}

struct RunTimes {
  double cpu = -1, wall = 0;  // seconds; cpu negative when the game failed
};

RunTimes Run(const fs::path& root, long steps, bool headless) {
  std::string program = std::string(ORVANE_BIN_DIR) + "/orvane";
  std::vector<std::string> args{program, "--no-dialogs", "--steps", std::to_string(steps), "--root", root.string()};
  if (headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  RunTimes times;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return times;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return times;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  times.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return times;
}

void BM_DemoLevel(benchmark::State& state) {
  ::setenv("ORVANE_LINK_PORT", "1", 1);  // no monitor: port 1 refuses at once
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const Setup setup{static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4, state.range(1) != 0,
                    state.range(2) != 0};
  fs::path root = LevelCopy(setup);
  double stepMs = 0, drawnMs = 0, wallMs = 0;
  for (auto _ : state) {
    RunTimes hs = Run(root, kShort, true), hl = Run(root, kLong, true);
    RunTimes ds = Run(root, kShort, false), dl = Run(root, kLong, false);
    if (hs.cpu < 0 || hl.cpu < 0 || ds.cpu < 0 || dl.cpu < 0) {
      state.SkipWithError("the game did not run to its last step");
      break;
    }
    stepMs = (hl.cpu - hs.cpu) * 1000.0 / (kLong - kShort);
    drawnMs = (dl.cpu - ds.cpu) * 1000.0 / (kLong - kShort);
    wallMs = (dl.wall - ds.wall) * 1000.0 / (kLong - kShort);
    state.SetIterationTime(drawnMs / 1000.0);
  }
  fs::remove_all(root);
  state.counters["step_ms"] = stepMs;
  state.counters["step_and_frame_ms"] = drawnMs;
  state.counters["frame_ms"] = drawnMs - stepMs;
  state.counters["wall_ms"] = wallMs;
  state.counters["steps_per_s"] = wallMs > 0 ? 1000.0 / wallMs : 0;
}

// width (height = 3/4 of it), bloom, boss fight.
BENCHMARK(BM_DemoLevel)
    ->ArgNames({"width", "bloom", "boss"})
    ->Args({640, 0, 0})
    ->Args({640, 1, 0})
    ->Args({800, 0, 0})
    ->Args({800, 1, 0})
    ->Args({640, 0, 1})
    ->Args({640, 1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
