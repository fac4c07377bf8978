/*
 * Keeps at most one zip mounted at the PhysicsFS root and remembers its native path in g_path;
 * every query answers false while g_path is empty. Inside turns a native path under that zip into
 * an inner path, which Exists, IsFolder, ListFolder and Reader then hand to PhysicsFS.
 */
#include "platform/archive.h"

#include <physfs.h>

#include <vector>

namespace platform::archive {
namespace {

std::string g_path;  // native path of the mounted zip, '/' separators

// PhysicsFS is initialised on the first mount and stays initialised.
bool Ready() {
  if (PHYSFS_isInit()) return true;
  return PHYSFS_init(nullptr) != 0;
}

// inner as PhysicsFS wants it: no leading '/', "." and ".." gone. False when ".."
// climbs out of the top.
bool Normalise(std::string_view path, std::string& out) {
  // Example: "/a/./b/../c" gives "a/c", "../x" gives false, and empty segments from doubled
  // slashes are dropped.
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  out.clear();
  for (std::string_view p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return true;
}

bool Stat(const std::string& inner, PHYSFS_Stat& st) {
  // The empty inner path is the top folder, which PhysicsFS names "/".
  return !g_path.empty() && PHYSFS_stat(inner.empty() ? "/" : inner.c_str(), &st) != 0;
}

}  // namespace

bool Mount(const std::string& native, std::string& why) {
  // Any earlier archive is dropped first, so a failed mount leaves none mounted.
  Unmount();
  if (!Ready()) {
    why = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return false;
  }
  if (!PHYSFS_mount(native.c_str(), "/", 0)) {
    why = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return false;
  }
  // Backslashes become '/' and trailing separators are trimmed, keeping a lone "/", so Inside can
  // compare by prefix.
  g_path = native;
  for (char& c : g_path)
    if (c == '\\') c = '/';
  while (g_path.size() > 1 && g_path.back() == '/') g_path.pop_back();
  return true;
}

void Unmount() {
  if (!g_path.empty()) PHYSFS_unmount(g_path.c_str());
  g_path.clear();
}

const std::string& Path() { return g_path; }

bool Inside(std::string_view native, std::string& inner) {
  if (g_path.empty() || native.size() < g_path.size() || native.compare(0, g_path.size(), g_path) != 0) return false;
  // Example: with "/g/game.zip" mounted, "/g/game.zip/Global/../Data/x.txt" gives "Data/x.txt" and
  // "/g/game.zip" itself gives "".
  std::string_view rest = native.substr(g_path.size());
  if (!rest.empty() && rest[0] != '/') return false;  // "game.zip2" is another file
  return Normalise(rest, inner);
}

bool Exists(const std::string& inner) {
  PHYSFS_Stat st;
  return Stat(inner, st);
}

bool IsFolder(const std::string& inner) {
  PHYSFS_Stat st;
  return Stat(inner, st) && st.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

bool ListFolder(const std::string& inner, const std::function<bool(std::string_view name)>& visit) {
  if (!IsFolder(inner)) return false;
  // The C callback receives the visitor through PhysicsFS's void* argument; a false from visit
  // stops the enumeration.
  struct Walk {
    const std::function<bool(std::string_view)>* visit;
  } walk{&visit};
  auto each = [](void* data, const char*, const char* name) -> PHYSFS_EnumerateCallbackResult {
    return (*static_cast<Walk*>(data)->visit)(name) ? PHYSFS_ENUM_OK : PHYSFS_ENUM_STOP;
  };
  return PHYSFS_enumerate(inner.empty() ? "/" : inner.c_str(), each, &walk) != 0;
}

Reader::Reader(const std::string& inner) {
  PHYSFS_Stat st;
  // For a missing entry or a folder file_ stays null, so IsOpen is false and Read returns 0.
  if (!Stat(inner, st) || st.filetype != PHYSFS_FILETYPE_REGULAR) return;
  file_ = PHYSFS_openRead(inner.c_str());
}

Reader::~Reader() {
  if (file_) PHYSFS_close(static_cast<PHYSFS_File*>(file_));
}

std::size_t Reader::Read(void* buffer, std::size_t bytes) {
  if (!file_ || failed_) return 0;
  PHYSFS_sint64 n = PHYSFS_readBytes(static_cast<PHYSFS_File*>(file_), buffer, bytes);
  // A read error sticks: every later Read returns 0 and Failed stays true.
  if (n < 0) {
    failed_ = true;
    return 0;
  }
  return static_cast<std::size_t>(n);
}

}  // namespace platform::archive
