// orvane-autopilot: makes the demo's shipped replay, a won run of the level from the
// title screen on, recorded from input alone.
//
//   orvane-autopilot [--game DIR] [--out FILE] [--tries N]
//
// Each try runs the autopilot (tools/autopilot/pilot.h) in a process of its own on a
// copy of the game root and records its input; the recording is then played back, again
// in a process of its own, on another fresh copy. The first recording that wins there
// (the "level over,2" report, with the score kept as the best in the record file) is
// written to FILE (default DIR/Replays/win.rpl) and its score to FILE with the
// extension .txt. The game root itself is never written to, except for those two files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "platform/fs.h"
#include "shell/report.h"
#include "tools/autopilot/pilot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A copy of the game root for one run, removed afterwards.
struct RootCopy {
  explicit RootCopy(const fs::path& game, const std::string& tag)
      : path(fs::temp_directory_path() / ("orvane-autopilot-" + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::copy(game, path, fs::copy_options::recursive);
  }
  ~RootCopy() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The reports of the in-process run go to the pilot (and the verifying listener).
autopilot::Pilot* g_pilot = nullptr;
std::vector<std::string> g_heard;
void Listen(report::Kind kind, std::string_view text) {
  if (kind == report::Kind::Box) std::fprintf(stderr, "orvane-autopilot: the game reports: %.*s\n", static_cast<int>(text.size()), text.data());
  g_heard.emplace_back(text);
  if (g_pilot) g_pilot->Heard(text);
}

Options RunOptions(const fs::path& root) {
  Options o;
  o.root = root.string();
  o.headless = true;
  o.noDialogs = true;
  o.steps = 40000;  // a bound: the pilot ends the run itself
  return o;
}

// --play N: the autopilot with the try's parameters; exit 0 when it won.
int Play(const fs::path& game, int n, const fs::path& out) {
  RootCopy root(game, "play");
  Options o = RunOptions(root.path);
  o.record = fs::absolute(out).string();
  if (!platform::SetCurrentDirectory(o.root)) return 2;
  autopilot::Pilot pilot(autopilot::ParamsForTry(n));
  g_pilot = &pilot;
  report::SetSink(&Listen);
  const int code = RunGame(o, &pilot);
  report::SetSink(nullptr);
  const autopilot::Outcome& r = pilot.Result();
  std::printf("%s score %ld, %d power-ups, %d hits, level steps %ld\n", r.won ? "won" : r.lost ? "lost" : "unfinished",
              r.score, r.powerUps, r.hits, r.levelOver - r.levelStart);
  return code == 0 && r.won ? 0 : 1;
}

// --verify FILE: plays the replay back; exit 0 and prints the score when it wins the
// level and the record file keeps that score as the best.
int Verify(const fs::path& game, const fs::path& replay) {
  RootCopy root(game, "verify");
  Options o = RunOptions(root.path);
  o.replay = fs::absolute(replay).string();
  if (!platform::SetCurrentDirectory(o.root)) return 2;
  report::SetSink(&Listen);
  const int code = RunGame(o);
  report::SetSink(nullptr);
  std::string score;
  bool powerUp = false;
  for (const std::string& m : g_heard) {
    if (m.starts_with("level over,2.000000,")) score = m.substr(20, m.find('.', 20) - 20);
    powerUp = powerUp || m.starts_with("power-up,");
  }
  std::ifstream in(root.path / "Global" / "Record.dat");
  std::stringstream record;
  record << in.rdbuf();
  const bool kept = !score.empty() && record.str().find("HighScore=" + score + ".000000") != std::string::npos;
  if (code != 0 || !kept || !powerUp) {
    std::printf("the replay does not win (%s)\n", score.empty() ? "no victory" : !kept ? "best score not kept" : "no power-up");
    return 1;
  }
  std::printf("%s\n", score.c_str());
  return 0;
}

// Runs this program again with args; its exit code and standard output.
int Spawn(const std::vector<std::string>& args, std::string& output) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path capture = fs::temp_directory_path() / ("orvane-autopilot-out-" + std::to_string(::getpid()));
  std::vector<std::string> all{self.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(capture);
  std::stringstream text;
  text << in.rdbuf();
  output = text.str();
  std::error_code ec;
  fs::remove(capture, ec);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Make(const fs::path& game, fs::path out, int tries) {
  if (out.empty()) out = game / "Replays" / "win.rpl";
  const fs::path attempt = fs::temp_directory_path() / ("orvane-autopilot-try-" + std::to_string(::getpid()) + ".rpl");
  for (int n = 0; n < tries; ++n) {
    std::string played, verified;
    const int code = Spawn({"--play", std::to_string(n), "--game", game.string(), "--out", attempt.string()}, played);
    std::printf("try %d: %s", n, played.empty() ? "no result\n" : played.c_str());
    if (code != 0) continue;
    if (Spawn({"--verify", attempt.string(), "--game", game.string()}, verified) != 0) {
      std::printf("try %d: played back, %s", n, verified.c_str());
      continue;
    }
    const std::string score = verified.substr(0, verified.find('\n'));
    fs::create_directories(out.parent_path());
    fs::copy_file(attempt, out, fs::copy_options::overwrite_existing);
    fs::remove(attempt);
    fs::path scoreFile = out;
    scoreFile.replace_extension(".txt");
    std::ofstream(scoreFile) << "// The score with which " << out.filename().string()
                             << " wins the level; both made by orvane-autopilot\n"
                                "// (tools/autopilot). Remake them after changing the level's logic.\n"
                                "score="
                             << score << "\n";
    std::printf("wrote %s (score %s) and %s\n", out.string().c_str(), score.c_str(), scoreFile.string().c_str());
    return 0;
  }
  std::error_code ec;
  fs::remove(attempt, ec);
  std::fprintf(stderr, "orvane-autopilot: no try won the level\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path game = "game", out, replay;
  int play = -1, tries = 16;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--game") game = v;
    else if (a == "--out") out = v;
    else if (a == "--tries") tries = std::atoi(v.c_str());
    else if (a == "--play") play = std::atoi(v.c_str());
    else if (a == "--verify") replay = v;
    else {
      std::fprintf(stderr, "usage: orvane-autopilot [--game DIR] [--out FILE] [--tries N]\n");
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: orvane-autopilot [--game DIR] [--out FILE] [--tries N]\n");
    return 2;
  }
  game = fs::absolute(game);
  if (!fs::is_directory(game / "Global")) {
    std::fprintf(stderr, "orvane-autopilot: %s is not a game root\n", game.string().c_str());
    return 2;
  }
  if (play >= 0) return Play(game, play, out);
  if (!replay.empty()) return Verify(game, replay);
  return Make(game, out.empty() ? out : fs::absolute(out), tries);
}
