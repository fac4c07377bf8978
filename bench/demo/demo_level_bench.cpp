// The demo level in a copy of game/ whose main script starts the level at once, at
// 640 x 480: the processor time of an orvane process (all its threads, the software
// renderer's included) per logic step, headless (the step alone) and drawn under
// SDL's offscreen driver with Mesa's software renderer (step and frame). Each figure is
// the difference between a long and a short run over the steps between them, so the
// start-up and the loading of the level cancel out. frame_ms is drawn minus headless.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

fs::path LevelCopy() {
  fs::path root = fs::temp_directory_path() / ("orvane-level-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(ORVANE_GAME_DIR, root, fs::copy_options::recursive);
  std::ofstream(root / "Global" / "Settings.txt") << "Resolution=640*480\nfullscreen=0\nshadow=1\ndeadzone=0.1\n";
  std::ofstream(root / "Global" / "GameMain.script")
      << "[OnStart]\nFrame.LoadGlobalSoundFromDir(\"$\\Sounds\")\nFrame.StartScene(\"$\\Scenes\\Level.script\")\n";
  return root;
}

// Processor seconds of one run, or a negative number when the game failed.
double CpuSeconds(const fs::path& root, long steps, bool headless) {
  std::string program = std::string(ORVANE_BIN_DIR) + "/orvane";
  std::vector<std::string> args{program, "--no-dialogs", "--steps", std::to_string(steps), "--root", root.string()};
  if (headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_DemoLevel640x480(benchmark::State& state) {
  ::setenv("ORVANE_LINK_PORT", "1", 1);  // no monitor: port 1 refuses at once
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  fs::path root = LevelCopy();
  double stepMs = 0, drawnMs = 0;
  for (auto _ : state) {
    double hs = CpuSeconds(root, kShort, true), hl = CpuSeconds(root, kLong, true);
    double ds = CpuSeconds(root, kShort, false), dl = CpuSeconds(root, kLong, false);
    if (hs < 0 || hl < 0 || ds < 0 || dl < 0) {
      state.SkipWithError("the game did not run to its last step");
      break;
    }
    stepMs = (hl - hs) * 1000.0 / (kLong - kShort);
    drawnMs = (dl - ds) * 1000.0 / (kLong - kShort);
    state.SetIterationTime(drawnMs / 1000.0);
  }
  fs::remove_all(root);
  state.counters["step_ms"] = stepMs;
  state.counters["step_and_frame_ms"] = drawnMs;
  state.counters["frame_ms"] = drawnMs - stepMs;
}

BENCHMARK(BM_DemoLevel640x480)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
