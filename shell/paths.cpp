/*
 * Holds the game root and the current data directory as shared state, and maps "$" game paths to
 * real paths and back. ChangeDirectory sets the directory that GameName puts before relative paths
 * and that Scan lists. The splitting helpers share one separator scan that skips two-byte GBK
 * characters.
 */
#include "shell/paths.h"

#include "platform/fs.h"
#include "platform/text.h"

namespace paths {
namespace {
std::string g_root;
std::string g_current;

// Position of the last separator, stepping over GBK characters whose second byte
// happens to be '\' (0x5C); npos when there is none.
std::size_t LastSeparator(std::string_view p) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (platform::IsGbkLead(c) && i + 1 < p.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') last = i;
  }
  return last;
}
}  // namespace

void SetGameRoot(std::string_view root) { g_root = root; }
const std::string& GameRoot() { return g_root; }
const std::string& CurrentDataDirectory() { return g_current; }

std::string Resolve(std::string_view path) {
  if (!path.empty() && path[0] == '$') return g_root + std::string(path.substr(1));
  return std::string(path);
}

std::string DirectoryPart(std::string_view path) {
  std::size_t i = LastSeparator(path);
  // A separator at position 0, as in "\file", gives an empty directory rather than the root.
  if (i == std::string_view::npos || i == 0) return {};
  return std::string(path.substr(0, i));
}

std::string FilePart(std::string_view path) {
  std::size_t i = LastSeparator(path);
  if (i == std::string_view::npos) return std::string(path);
  return std::string(path.substr(i + 1));
}

std::string NameWithoutExtension(std::string_view name) {
  return std::string(name.substr(0, name.find('.')));
}

std::string GameName(std::string_view path) {
  std::string full = Resolve(path);
  // A leading separator or a drive letter's colon marks the path absolute. Only other paths get
  // the current directory put before them, with a '\' added unless it already ends in one.
  bool absolute = !full.empty() && (full[0] == '/' || full[0] == '\\' || (full.size() > 1 && full[1] == ':'));
  if (!absolute && !g_current.empty()) {
    char last = g_current.back();
    full = g_current + (last == '/' || last == '\\' ? "" : "\\") + full;
  }
  // The size check leaves the root itself unshortened; e.g. root "C:\g" and "C:\g\a.txt" give
  // "$\a.txt".
  if (!g_root.empty() && full.size() > g_root.size() && full.compare(0, g_root.size(), g_root) == 0)
    return std::string("$").append(full, g_root.size());
  return full;
}

std::string ChangeDirectory(std::string_view dir) {
  g_current = Resolve(dir);
  platform::SetCurrentDirectory(g_current);
  return g_current;
}

std::vector<std::string> Scan(std::string_view pattern) { return platform::ScanCurrentDirectory(pattern); }

}  // namespace paths
