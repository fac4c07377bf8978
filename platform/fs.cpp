#include "platform/fs.h"

#include "platform/ascii.h"
#include "platform/fs_sys.h"
#include "platform/text.h"

namespace platform {
namespace {

using ascii::EqualNoCase;

// Finds the entry of dir whose name equals name ignoring ASCII case. The first match in
// folder order wins, which is as good as any when two names differ only in case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
  bool ok = false;
  sys::ListFolder(dir, [&](std::string_view entry) {
    if (!EqualNoCase(entry, name)) return true;
    found = entry;
    ok = true;
    return false;
  });
  return ok;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::string NativePath(std::string_view enginePath) {
  std::string p = GbkToUtf8(enginePath);
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string out;
  std::size_t i = 0;
  if (!p.empty() && p[0] == '/') {
    out.assign(1, '/');
    i = 1;
  }
  bool matching = true;
  while (i <= p.size()) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    if (comp == "." || comp == "..") {
      out = out.empty() ? comp : Join(out, comp);
      continue;
    }
    std::string candidate = Join(out, comp);
    if (matching && !sys::Exists(candidate)) {
      std::string found;
      if (FindNoCase(out, comp, found))
        candidate = Join(out, found);
      else
        matching = false;  // the rest cannot exist; keep it as written
    }
    out = candidate;
  }
  return out;
}

bool WildcardMatch(std::string_view pat, std::string_view name) {
  // Iterative '*' matching with one backtrack point.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || ascii::Lower(pat[p]) == ascii::Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

std::vector<std::string> ScanCurrentDirectory(std::string_view pattern) {
  std::vector<std::string> names;
  // "*.*" means every entry, with or without a dot, as on the systems the data was made on.
  if (pattern.empty() || pattern == "*.*") pattern = "*";
  sys::ListFolder("", [&](std::string_view utf8) {
    std::string name = Utf8ToGbk(utf8);
    if (WildcardMatch(pattern, name)) names.push_back(std::move(name));
    return true;
  });
  return names;
}

std::FILE* OpenFile(std::string_view enginePath, const char* mode) {
  return sys::OpenStream(NativePath(enginePath), mode);
}

bool FileExists(std::string_view enginePath) { return sys::Exists(NativePath(enginePath)); }

namespace {
ReadObserver g_readObserver = nullptr;
}  // namespace

void SetReadObserver(ReadObserver observer) { g_readObserver = observer; }

std::FILE* OpenRegularFile(std::string_view enginePath) {
  if (g_readObserver) g_readObserver(enginePath);
  return sys::OpenRegular(NativePath(enginePath));
}

bool ReadWholeFile(std::string_view enginePath, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::FILE* f = OpenRegularFile(enginePath);
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (out.size() + n > maxBytes) {
      ok = false;
      break;
    }
    out.append(buf, n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

}  // namespace platform
