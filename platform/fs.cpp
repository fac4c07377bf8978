#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/ascii.h"
#include "platform/text.h"

namespace platform {
namespace {

using ascii::EqualNoCase;

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds the entry of dir whose name equals name ignoring ASCII case. The first match in
// directory order wins, which is as good as any when two names differ only in case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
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

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return {};
  return Utf8ToGbk(buf);
}

bool SetCurrentDirectory(std::string_view enginePath) {
  std::string p = NativePath(enginePath);
  if (p.empty()) return false;
  return ::chdir(p.c_str()) == 0;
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
  DIR* d = ::opendir(".");
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string name = Utf8ToGbk(e->d_name);
    if (WildcardMatch(pattern, name)) names.push_back(std::move(name));
  }
  ::closedir(d);
  return names;
}

std::FILE* OpenFile(std::string_view enginePath, const char* mode) {
  return std::fopen(NativePath(enginePath).c_str(), mode);
}

bool FileExists(std::string_view enginePath) { return Exists(NativePath(enginePath)); }

bool IsSymbolicLink(std::string_view enginePath) {
  struct stat st;
  return ::lstat(NativePath(enginePath).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {
ReadObserver g_readObserver = nullptr;
}  // namespace

void SetReadObserver(ReadObserver observer) { g_readObserver = observer; }

std::FILE* OpenRegularFile(std::string_view enginePath) {
  if (g_readObserver) g_readObserver(enginePath);
  std::string native = NativePath(enginePath);
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is refused below.
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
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

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

// A symbolic link stands for the file it points to.
std::string WriteTarget(std::string_view enginePath) {
  std::string target = NativePath(enginePath);
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char resolved[PATH_MAX];
  return ::realpath(target.c_str(), resolved) ? std::string(resolved) : target;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

void RemoveStaleTemporaries(std::string_view enginePath) {
  std::string target = WriteTarget(enginePath);
  std::string dir = DirectoryOf(target);
  std::string prefix = target.substr(target.rfind('/') + 1) + std::string(kTempInfix);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + kTempSuffixLength && name.substr(0, prefix.size()) == prefix)
      stale.emplace_back(name);
  }
  ::closedir(d);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  for (const std::string& name : stale) {
    struct stat st;
    // Only plain files: a folder or link of that name is not ours.
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dfd, name.c_str(), 0);
  }
  ::close(dfd);
}

bool WriteFileAtomic(std::string_view enginePath, std::string_view data) {
  std::string target = WriteTarget(enginePath);
  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  std::string tmpl = target + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  const char* p = data.data();
  std::size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  if (ok) ok = ::fsync(fd) == 0;
  // mkstemp makes the file 0600; keep the mode of the file it replaces.
  if (ok) {
    struct stat st;
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  }
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tmpl.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  int dfd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace platform
