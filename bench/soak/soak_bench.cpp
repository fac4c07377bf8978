// Soak: the demo game (a copy of game/, so its record file in the tree stays as it is)
// runs headless for 10,000 and 100,000 logic steps as a separate process. Reported: the
// process's peak resident memory and its steps per second. Memory that grows with the
// number of steps shows as a higher peak in the longer run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs orvane headless for `steps` steps in a copy of the demo game; the peak resident
// memory in KiB, or -1 when the game failed.
long RunGame(long steps, double& seconds) {
  fs::path root = fs::temp_directory_path() / ("orvane-soak-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(ORVANE_GAME_DIR, root, fs::copy_options::recursive);
  std::string program = std::string(ORVANE_BIN_DIR) + "/orvane";
  std::vector<std::string> args{program, "--headless", "--no-dialogs", "--steps", std::to_string(steps),
                                "--root", root.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // No monitor: port 1 refuses at once, whatever listens on the usual port.
  ::setenv("ORVANE_LINK_PORT", "1", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(root);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void BM_DemoGameSoak(benchmark::State& state) {
  long steps = state.range(0);
  long peakKiB = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    peakKiB = RunGame(steps, seconds);
    state.SetIterationTime(seconds);
  }
  if (peakKiB < 0) {
    state.SkipWithError("the game did not run to its last step");
    return;
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
  state.counters["steps_per_s"] = static_cast<double>(steps) / seconds;
}

BENCHMARK(BM_DemoGameSoak)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
