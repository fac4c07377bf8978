#include "shell/saves.h"

#include "platform/ascii.h"
#include "platform/fs.h"
#include "shell/paths.h"

namespace saves {
namespace {

Place g_place;

// The saved files, below the root. The settings tool edits the last two.
constexpr std::string_view kSaved[] = {"Global\\Record.dat", "Global\\Settings.txt", "Global\\Definitions.txt"};

// path names a saved file: its text after "$\".
bool IsSaved(std::string_view path, std::string_view& rest) {
  if (path.size() < 2 || path[0] != '$' || (path[1] != '\\' && path[1] != '/')) return false;
  rest = path.substr(2);
  for (std::string_view s : kSaved) {
    if (rest.size() != s.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < s.size() && same; ++i)
      same = s[i] == '\\' ? (rest[i] == '\\' || rest[i] == '/') : ascii::Lower(s[i]) == ascii::Lower(rest[i]);
    if (same) {
      rest = s;
      return true;
    }
  }
  return false;
}

// The first time, the user's copy is the game's own.
bool Seed(const std::string& folder, std::string_view saved, std::string& why) {
  const std::string mine = folder + "\\" + std::string(saved);
  if (platform::FileExists(mine)) return true;
  std::string bytes;
  const std::string theirs = paths::Resolve("$\\" + std::string(saved));
  if (!platform::FileExists(theirs)) return true;
  if (!platform::ReadWholeFile(theirs, bytes)) {
    why = "cannot read " + platform::NativePath(theirs);
    return false;
  }
  std::string error;
  if (platform::WriteFileAtomic(mine, bytes, &error)) return true;
  why = "cannot write " + platform::NativePath(mine) + ": " + error;
  return false;
}

}  // namespace

const Place& Choose(std::string_view folderName, bool prepare) {
  g_place = Place{};
  g_place.folder = paths::GameRoot();
  // Saves live in Global; a root without one saves (and fails) there as it always did.
  const std::string global = paths::Resolve("$\\Global");
  if (!platform::FileExists(global) || platform::CanWriteInFolder(global)) return g_place;
  g_place.perUser = true;
  g_place.why = platform::InArchive(global) ? "the game root is an archive" : "the game root cannot be written";
  // Without a folder of its own the game reads its own copies; saving them fails, and
  // says so.
  g_place.folder = platform::UserDataFolder(folderName);
  if (g_place.folder.empty()) {
    g_place.problem = "the system names no folder for the user's data";
    return g_place;
  }
  if (!prepare) return g_place;
  if (!platform::MakeFolders(g_place.folder + "\\Global")) {
    g_place.problem = platform::NativePath(g_place.folder + "\\Global") + " cannot be made";
    g_place.folder.clear();
    return g_place;
  }
  for (std::string_view saved : kSaved) {
    std::string error;
    if (!Seed(g_place.folder, saved, error)) g_place.problem += (g_place.problem.empty() ? "" : "; ") + error;
  }
  return g_place;
}

const Place& Chosen() { return g_place; }

void Reset() { g_place = Place{}; }

std::string Resolve(std::string_view path) {
  std::string_view rest;
  if (!g_place.perUser || g_place.folder.empty() || !IsSaved(path, rest)) return std::string(path);
  return g_place.folder + "\\" + std::string(rest);
}

std::string Describe() {
  if (!g_place.perUser) return {};
  if (g_place.folder.empty()) return "saves cannot be kept (" + g_place.why + "): " + g_place.problem;
  std::string line = "saves go to " + platform::NativePath(g_place.folder) + " (" + g_place.why + ")";
  if (!g_place.problem.empty()) line += ", but " + g_place.problem;
  return line;
}

}  // namespace saves
