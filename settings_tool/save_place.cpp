#include "save_place.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "folder_lookup.h"
#include "line_file.h"

namespace {

namespace fs = std::filesystem;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The game's trimming of a data line: leading blanks off, cut at "//", trailing blanks
// and semicolons off.
std::string Trim(std::string s) {
  if (std::size_t c = s.find("//"); c != std::string::npos) s.erase(c);
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  s.erase(0, b);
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
    if (t.front() == '[' && t.back() == ']') break;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(t.substr(0, eq));
    for (char& c : key) c = Lower(c);
    if (key == "name") return Trim(t.substr(eq + 1));
  }
  return {};
}

// $XDG_DATA_HOME, else ~/.local/share; "" when neither is known.
std::string UserDataBase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? std::string(home) + "/.local/share" : "";
}

// Game.txt is GBK; folder names on disk are UTF-8, as the game makes them.
std::string GbkToUtf8(const std::string& gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
  std::string out(gbk.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(gbk.data());
  char* to = out.data();
  std::size_t inLeft = gbk.size(), outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return gbk;
  out.resize(out.size() - outLeft);
  return out;
}

bool CanWriteIn(const std::string& folder) {
  const std::string probe = folder + "/.orvane-write-test-settings";
  { std::ofstream out(probe); if (!out) return false; }
  std::remove(probe.c_str());
  return true;
}

}  // namespace

std::string SafeFolderName(const std::string& name) {
  constexpr std::size_t kMax = 64;
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x81 && c <= 0xFE) {  // a GBK character, kept whole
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
  out = out.substr(b, out.find_last_not_of(" .") - b + 1);
  std::string stem = out.substr(0, out.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = Lower(c);
  const bool device = stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" ||
                      (stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
                       stem[3] <= '9');
  return device ? "_" + out : out;
}

SavePlace ChooseSavePlace(const std::string& gameRoot) {
  SavePlace place{gameRoot, false, {}};
  const std::string global = FindNoCase(gameRoot, "Global");
  std::error_code ec;
  if (!fs::is_directory(global, ec) || CanWriteIn(global)) return place;
  std::string name = SafeFolderName(DeclaredName(gameRoot));
  if (name.empty()) name = SafeFolderName(fs::path(gameRoot).lexically_normal().filename().string());
  if (name.empty()) name = SafeFolderName(fs::path(gameRoot).lexically_normal().parent_path().filename().string());
  if (name.empty()) name = "Orvane";
  const std::string base = UserDataBase();
  if (base.empty()) {
    place.note = "settings cannot be kept: the game root cannot be written, and the system names no folder for the user's data";
    return place;
  }
  const std::string folder = base + "/" + GbkToUtf8(name);
  fs::create_directories(folder + "/Global", ec);
  if (!fs::is_directory(folder + "/Global", ec)) {
    place.note = "settings cannot be kept: the game root cannot be written, and " + folder + "/Global cannot be made";
    return place;
  }
  for (const char* file : {"Settings.txt", "Definitions.txt"}) {
    const std::string mine = folder + "/Global/" + file, theirs = FindNoCase(global, file);
    if (!fs::exists(mine, ec) && fs::is_regular_file(theirs, ec)) fs::copy_file(theirs, mine, ec);
  }
  place.root = folder;
  place.perUser = true;
  place.note = "saves go to " + folder + " (the game root cannot be written)";
  return place;
}
