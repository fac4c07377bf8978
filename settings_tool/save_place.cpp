/*
 * Decides where settings are saved: the game root stays the place while its Global folder accepts
 * a probe file; otherwise a per-user folder, named from Game.txt or from the root's own name, is
 * made under UserDataFolder and seeded with copies of Settings.txt and Definitions.txt. Failures
 * become text in SavePlace::note rather than stopping the tool.
 */
#include "save_place.h"

#include "folder_lookup.h"
#include "line_file.h"
#include "system_calls.h"

namespace {

// ASCII only, so GBK bytes pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The game's trimming of a data line: leading blanks off, cut at "//", trailing blanks
// and semicolons off.
std::string Trim(std::string s) {
  if (std::size_t c = s.find("//"); c != std::string::npos) s.erase(c);
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  s.erase(0, b);
  // Example: "  Name = Foo; // x" loses the comment, then its leading blanks and the trailing
  // blank and semicolon, leaving "Name = Foo".
  s.erase(s.find_last_not_of(" \t;") + 1);
  return s;
}

// "Name" before the first section of Game.txt, or "".
std::string DeclaredName(const std::string& root) {
  LineFile file;
  std::string error;
  if (ReadLineFile(FindNoCase(root, "Game.txt"), file, error) != ReadStatus::ok) return {};
  for (const TextLine& line : file.lines) {
    const std::string t = Trim(line.text);
    if (t.empty()) continue;
    // The first section header ends the search, so a Name inside a section is never used.
    if (t.front() == '[' && t.back() == ']') break;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(t.substr(0, eq));
    for (char& c : key) c = Lower(c);
    if (key == "name") return Trim(t.substr(eq + 1));
  }
  return {};
}

// The root folder's own name (UTF-8), without a trailing separator.
std::string LastComponent(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool CanWriteIn(const std::string& folder) {
  std::string probe = folder + "/.orvane-write-test-XXXXXX";
  // CreateUniqueFile returns error text on failure; any error means the folder cannot be written
  // in.
  if (!CreateUniqueFile(probe, "", "").empty()) return false;
  RemoveFile(probe);
  return true;
}

// The user's copy of a file starts as the game's own.
std::string Seed(const std::string& theirs, const std::string& mine) {
  std::string data, error;
  // A copy that already exists, of any kind, is left as it is.
  if (KindOf(mine, true) != EntryKind::none) return {};
  const ReadStatus read = ReadWholeFile(theirs, 1 << 24, data, error);
  if (read == ReadStatus::missing) return {};
  if (read != ReadStatus::ok) return theirs + ": " + error;
  // The data goes to a temporary file that is renamed over the target, so the target never holds
  // part of a copy.
  std::string temporary = mine + ".XXXXXX";
  if (std::string why = CreateUniqueFile(temporary, data, ""); !why.empty()) return mine + ": " + why;
  if (std::string why = RenameOver(temporary, mine); !why.empty()) {
    RemoveFile(temporary);
    return mine + ": " + why;
  }
  return {};
}

}  // namespace

std::string SafeFolderName(const std::string& name) {
  constexpr std::size_t kMax = 64;
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x81 && c <= 0xFE) {  // a GBK character, kept whole
      // A lead byte in 0x81..0xFE takes the next byte with it; a lead byte at the end, or a pair
      // that would pass 64 bytes, ends the name.
      if (i + 1 >= name.size() || out.size() + 2 > kMax) break;
      out += name.substr(i++, 2);
      continue;
    }
    if (out.size() + 1 > kMax) break;
    const bool bad = c < 0x20 || c >= 0x7F || std::string_view("<>:\"/\\|?*").find(char(c)) != std::string_view::npos;
    out += bad ? '_' : char(c);
  }
  const std::size_t b = out.find_first_not_of(" .");
  if (b == std::string::npos) return {};
  // Spaces and dots come off both ends; a name made only of those gives "".
  out = out.substr(b, out.find_last_not_of(" .") - b + 1);
  std::string stem = out.substr(0, out.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = Lower(c);
  // Windows device names are checked on the lowercased part before the first dot: "Con.txt"
  // becomes "_Con.txt" and "COM1" becomes "_COM1", while "COM0" stays.
  const bool device = stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" ||
                      (stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
                       stem[3] <= '9');
  return device ? "_" + out : out;
}

SavePlace ChooseSavePlace(const std::string& gameRoot) {
  SavePlace place{gameRoot, false, {}};
  const std::string global = FindNoCase(gameRoot, "Global");
  // The root is kept unless Global is of kind other and refuses a probe file.
  if (KindOf(global, true) != EntryKind::other || CanWriteIn(global)) return place;
  // Named as the game names it: Game.txt's name (GBK), else the folder's own (UTF-8).
  std::string name = GbkToUtf8(SafeFolderName(DeclaredName(gameRoot)));
  if (name.empty()) name = SafeFolderName(LastComponent(gameRoot));
  if (name.empty()) name = "Orvane";
  const std::string base = UserDataFolder();
  const std::string why = " (the game root cannot be written)";
  if (base.empty()) {
    place.note = "settings cannot be kept" + why + ": the system names no folder for the user's data";
    return place;
  }
  const std::string folder = base + "/" + name;
  if (std::string error = MakeFolders(folder + "/Global"); !error.empty()) {
    place.note = "settings cannot be kept" + why + ": " + folder + "/Global cannot be made: " + error;
    return place;
  }
  // A seeding failure does not stop the move: the root still switches, and the failures, joined by
  // "; ", go into the note.
  std::string problems;
  for (const char* file : {"Settings.txt", "Definitions.txt"})
    if (std::string error = Seed(FindNoCase(global, file), folder + "/Global/" + file); !error.empty())
      problems += (problems.empty() ? "" : "; ") + error;
  place.root = folder;
  place.perUser = true;
  place.note = "saves go to " + folder + why + (problems.empty() ? "" : ", but " + problems);
  return place;
}
