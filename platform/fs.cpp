/*
 * Maps engine paths (GBK, backslashes, any letter case) to native UTF-8 paths, matching each
 * component against real folder entries while ignoring ASCII case. Every operation then goes to
 * the mounted archive when archive::Inside claims the path, and to the system calls otherwise.
 * g_archiveCwd is the state they share: SetCurrentDirectory and MountArchive set it, and
 * NativePath prefixes it to relative paths. InputFile reads from either a stdio file or an archive
 * reader.
 */
#include "platform/fs.h"

#include "platform/archive.h"
#include "platform/ascii.h"
#include "platform/fs_sys.h"
#include "platform/text.h"

namespace platform {
namespace {

using ascii::EqualNoCase;

// The current directory when it lies in the mounted archive (native path, absolute);
// empty while the process's own current directory is the current one.
std::string g_archiveCwd;

// The system calls, or the archive's for a path that lies in it. "" is the current
// directory.
bool Exists(const std::string& native) {
  std::string inner;
  return archive::Inside(native, inner) ? archive::Exists(inner) : sys::Exists(native);
}

bool ListFolder(const std::string& dir, const std::function<bool(std::string_view name)>& visit) {
  // An empty dir is listed in the archive only while the current directory lies there; otherwise
  // "" goes to the system as its own current directory.
  const std::string& where = dir.empty() ? g_archiveCwd : dir;
  std::string inner;
  if (!where.empty() && archive::Inside(where, inner)) return archive::ListFolder(inner, visit);
  return sys::ListFolder(dir, visit);
}

bool IsAbsolute(std::string_view p) {
  // A leading slash or a drive letter such as "C:" counts as absolute.
  return (!p.empty() && p[0] == '/') || (p.size() > 1 && p[1] == ':');
}

// Finds the entry of dir whose name equals name ignoring ASCII case. The first match in
// folder order wins, which is as good as any when two names differ only in case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
  bool ok = false;
  // Returning false stops the listing at the first hit.
  ListFolder(dir, [&](std::string_view entry) {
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
  // Relative to a current directory in the archive: the process's own is elsewhere.
  if (!g_archiveCwd.empty() && !IsAbsolute(p)) p = g_archiveCwd + "/" + p;
  std::string out;
  std::size_t i = 0;
  // The root slash is kept apart because splitting on '/' drops empty components.
  if (!p.empty() && p[0] == '/') {
    out.assign(1, '/');
    i = 1;
  }
  bool matching = true;
  // Using <= also takes the last component. Empty components from doubled or trailing slashes are
  // skipped. For example, "DATA\PIC\A.BMP" with "data/pic/a.bmp" on disk resolves as "data", then
  // "data/pic", then "data/pic/a.bmp".
  while (i <= p.size()) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    // "." and ".." are kept as written, not resolved, so later lookups happen under them.
    if (comp == "." || comp == "..") {
      out = out.empty() ? comp : Join(out, comp);
      continue;
    }
    std::string candidate = Join(out, comp);
    // The cheap Exists check runs first, and the folder is listed only when the exact spelling is
    // absent. While out is still empty, the current directory is searched.
    if (matching && !Exists(candidate)) {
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
  ListFolder("", [&](std::string_view utf8) {
    // Names are converted to GBK first, so the pattern is compared in the engine's encoding.
    std::string name = Utf8ToGbk(utf8);
    if (WildcardMatch(pattern, name)) names.push_back(std::move(name));
    return true;
  });
  return names;
}

std::vector<std::string> ScanFolder(std::string_view enginePath, std::string_view pattern) {
  std::vector<std::string> names;
  if (pattern.empty() || pattern == "*.*") pattern = "*";
  const std::string native = NativePath(enginePath);
  // An empty result must not reach ListFolder, where "" would list the current directory.
  if (native.empty()) return names;
  ListFolder(native, [&](std::string_view utf8) {
    std::string name = Utf8ToGbk(utf8);
    if (WildcardMatch(pattern, name)) names.push_back(std::move(name));
    return true;
  });
  return names;
}

std::FILE* OpenFile(std::string_view enginePath, const char* mode) {
  return sys::OpenStream(NativePath(enginePath), mode);
}

bool FileExists(std::string_view enginePath) { return Exists(NativePath(enginePath)); }

bool IsFolder(std::string_view enginePath) {
  const std::string native = NativePath(enginePath);
  std::string inner;
  return archive::Inside(native, inner) ? archive::IsFolder(inner) : sys::IsFolder(native);
}

namespace {
ReadObserver g_readObserver = nullptr;
}  // namespace

void SetReadObserver(ReadObserver observer) { g_readObserver = observer; }

struct InputFile::Impl {
  std::FILE* file = nullptr;
  std::unique_ptr<archive::Reader> archived;
  bool failed = false;
};

InputFile::InputFile(std::string_view enginePath) : impl_(std::make_unique<Impl>()) {
  // The observer sees every attempted read, including ones that then fail to open.
  if (g_readObserver) g_readObserver(enginePath);
  const std::string native = NativePath(enginePath);
  std::string inner;
  if (archive::Inside(native, inner)) {
    impl_->archived = std::make_unique<archive::Reader>(inner);
    // A reader that failed to open is dropped, so IsOpen reports false.
    if (!impl_->archived->IsOpen()) impl_->archived.reset();
  } else {
    impl_->file = sys::OpenRegular(native);
  }
}

InputFile::~InputFile() {
  if (impl_->file) std::fclose(impl_->file);
}

bool InputFile::IsOpen() const { return impl_->file || impl_->archived; }

std::size_t InputFile::Read(void* buffer, std::size_t bytes) {
  if (impl_->archived) {
    std::size_t n = impl_->archived->Read(buffer, bytes);
    impl_->failed = impl_->archived->Failed();
    return n;
  }
  if (!impl_->file) return 0;
  std::size_t n = std::fread(buffer, 1, bytes, impl_->file);
  // Only a zero-length read with the error flag set counts as failure; plain end of file does not.
  if (n == 0 && std::ferror(impl_->file)) impl_->failed = true;
  return n;
}

bool InputFile::Failed() const { return impl_->failed; }

bool ReadWholeFile(std::string_view enginePath, std::string& out, std::size_t maxBytes) {
  out.clear();
  InputFile f(enginePath);
  if (!f.IsOpen()) return false;
  char buf[65536];
  std::size_t n;
  bool ok = true;
  while ((n = f.Read(buf, sizeof buf)) > 0) {
    // A file of exactly maxBytes still fits. One byte more fails, and out is cleared.
    if (out.size() + n > maxBytes) {
      ok = false;
      break;
    }
    out.append(buf, n);
  }
  if (f.Failed()) ok = false;
  if (!ok) out.clear();
  return ok;
}

std::string CurrentDirectory() {
  if (!g_archiveCwd.empty()) return Utf8ToGbk(g_archiveCwd);
  return sys::CurrentDirectory();
}

bool SetCurrentDirectory(std::string_view enginePath) {
  const std::string native = NativePath(enginePath);
  std::string inner;
  if (archive::Inside(native, inner)) {
    if (!archive::IsFolder(inner)) return false;
    // An empty inner path means the archive's root.
    g_archiveCwd = archive::Path();
    if (!inner.empty()) g_archiveCwd += "/" + inner;
    return true;
  }
  if (native.empty() || !sys::SetCurrentDirectory(native)) return false;
  // Once the system's current directory is set, relative paths stop being prefixed with the
  // archive's folder.
  g_archiveCwd.clear();
  return true;
}

bool WriteFileAtomic(std::string_view enginePath, std::string_view data, std::string* why) {
  if (InArchive(enginePath)) {
    if (why) *why = "it lies in the game's archive, which is never written";
    return false;
  }
  return sys::WriteAtomic(enginePath, data, why);
}

std::string UserDataFolder(std::string_view appName) {
  std::string base = sys::UserDataBase();
  if (base.empty() || appName.empty()) return {};
  return Utf8ToGbk(base) + "/" + std::string(appName);
}

bool MountArchive(std::string_view enginePath, std::string& why) {
  std::string native = NativePath(enginePath);
  // Relative paths are completed from the current directory, which may itself lie in an archive.
  if (!IsAbsolute(native)) native = GbkToUtf8(CurrentDirectory()) + "/" + native;
  if (!sys::IsRegularFile(native)) {
    why = "no such file";
    return false;
  }
  // Cleared before mounting, so a failed mount leaves the process's own current directory in use.
  g_archiveCwd.clear();
  if (!archive::Mount(native, why)) return false;
  g_archiveCwd = archive::Path();
  return true;
}

bool InArchive(std::string_view enginePath) {
  std::string inner;
  return archive::Inside(NativePath(enginePath), inner);
}

bool CanWriteInFolder(std::string_view enginePath) {
  const std::string native = NativePath(enginePath);
  std::string inner;
  return !archive::Inside(native, inner) && sys::CanWriteIn(native);
}

bool MakeFolders(std::string_view enginePath) {
  const std::string native = NativePath(enginePath);
  std::string inner;
  // Nothing is created in the archive; the call succeeds only if the folder already exists there.
  if (archive::Inside(native, inner)) return archive::IsFolder(inner);
  // Each prefix ending before a slash is made in turn, then the full path. For "/a/b" that is
  // "/a", then "/a/b"; i starts at 1 so "/" alone is never tried.
  for (std::size_t i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    const std::string part = native.substr(0, i);
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    if (!sys::IsFolder(part) && !sys::MakeFolder(part)) return false;
  }
  return sys::IsFolder(native);
}

}  // namespace platform
