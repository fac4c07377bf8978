// orvane: the game program.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/data_check.h"
#include "app/game.h"
#include "app/new_game.h"
#include "app/game_root.h"
#include "app/options.h"
#include "app/package_game.h"
#include "platform/fs.h"
#include "platform/isolate.h"
#include "platform/terminal.h"
#include "script/api_descriptions.h"
#include "script/check_hints.h"
#include "script/host.h"
#include "shell/report.h"

namespace {
// The console and the boxes say what an engine message means.
std::string Explain(std::string_view text) { return script::ExplainError(text, ""); }
}  // namespace

int main(int argc, char** argv) {
  // A second start of this program that does isolated work for the first.
  if (std::optional<int> status = platform::RunAsIsolatedChild(argc, argv)) return *status;
  platform::UseParentTerminal();
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "orvane: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!o.newRoot.empty()) {
    if (!CreateGameRoot(o.newRoot, o.newTemplate, error)) {
      std::fprintf(stderr, "orvane: %s\n", error.c_str());
      return 2;
    }
    std::printf("A new game root is in %s. Run it with: orvane --root %s\n", o.newRoot.c_str(), o.newRoot.c_str());
    return 0;
  }
  if (!o.packageRoot.empty()) return PackageGame(o.packageRoot, o.packageOut);
  if (o.listApi || o.apiReference) {
    ProvideScriptApi();
    std::string text = o.apiReference ? script_api::ApiReferenceMarkdown() : script_api::ApiListing(o.apiPrefix);
    if (text.empty()) {
      std::string family = script::ClosestFamily(o.apiPrefix);
      std::fprintf(stderr, "orvane: --list-api: no entry starts with '%s'; the closest family is %s (orvane --list-api %s)\n",
                   o.apiPrefix.c_str(), family.c_str(), family.c_str());
      return 1;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  // Replay and screenshot files are named relative to where orvane was started, not the
  // game root or whatever folder a script has entered since.
  for (std::string* path : {&o.record, &o.replay, &o.screenshot, &o.profile}) {
    std::error_code ec;
    if (!path->empty()) *path = std::filesystem::absolute(*path, ec).string();
  }
  // The recording is written when the run ends: a place it cannot go would lose the
  // whole session, so it is refused before the game starts.
  if (!o.record.empty()) {
    std::error_code ec;
    const std::filesystem::path file(o.record), folder = file.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
      std::fprintf(stderr, "orvane: cannot record into '%s': the folder '%s' does not exist\n", o.record.c_str(),
                   folder.string().c_str());
      return 2;
    }
    if (std::filesystem::is_directory(file, ec)) {
      std::fprintf(stderr, "orvane: cannot record into '%s': it is a folder\n", o.record.c_str());
      return 2;
    }
  }
  // A player's bundle starts with no options: its game lies beside the program.
  if (o.root.empty()) o.root = DefaultGameRoot();
  if (!o.root.empty() && !platform::SetCurrentDirectory(o.root)) {
    std::fprintf(stderr, "orvane: cannot enter game root '%s'\n", o.root.c_str());
    return 2;
  }
  report::SetExplainer(&Explain);
  if (o.check) return CheckGameRoot();
  return RunGame(o);
}
