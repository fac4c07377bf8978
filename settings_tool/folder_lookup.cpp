/*
 * Resolves a name inside a folder regardless of ASCII letter case: the exact path wins if it
 * exists, otherwise the byte-wise smallest entry that matches ignoring case.
 */
#include "folder_lookup.h"

#include "system_calls.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Adds '/' only when dir is non-empty and lacks one at its end, so ("", "a") gives "a".
std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace

std::string FindNoCase(const std::string& dir, std::string_view name) {
  std::string exact = Join(dir, name);
  if (KindOf(exact, false) != EntryKind::none) return exact;
  std::string best;
  for (const std::string& entry : FolderEntries(dir))
    if (EqualNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  return best.empty() ? exact : Join(dir, best);
}
