// The POSIX side of the file system layer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/fs.h"
#include "platform/fs_sys.h"
#include "platform/text.h"

namespace platform {
namespace sys {

// stat follows symbolic links, so a link to a missing file counts as absent; any stat failure
// reads as false.
bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// An empty dir reads "."; the result is true whenever the folder opened, even when visit stopped
// early.
bool ListFolder(const std::string& dir, const std::function<bool(std::string_view name)>& visit) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!visit(e->d_name)) break;
  }
  ::closedir(d);
  return true;
}

std::FILE* OpenStream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

}  // namespace sys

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

const char* BuildSystemName() { return "linux-x86_64"; }

// readlink leaves the buffer unterminated, so n is the length. "/opt/game/app" gives "/opt/game",
// while "/app" keeps the root "/".
std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return Utf8ToGbk(slash == 0 ? "/" : path.substr(0, slash));
}

// lstat examines the link itself, not its target, and a missing path gives false.
bool IsSymbolicLink(std::string_view enginePath) {
  struct stat st;
  return ::lstat(NativePath(enginePath).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Names match letter for letter here, and NativePath has already found each one.
std::string sys::StoredSpelling(const std::string& native) { return native; }

// The type is checked with fstat on the open descriptor, so the file tested is the one that gets
// read.
std::FILE* sys::OpenRegular(const std::string& native) {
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

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

// A symbolic link stands for the file it points to.
std::string WriteTarget(std::string_view enginePath) {
  // A missing path, or one that is no link, is returned as NativePath gave it. realpath resolves a
  // chain of links, and a link it cannot resolve stays as written.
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
  // With no '/' in target, npos + 1 wraps to 0 and the whole target is the name.
  std::string prefix = target.substr(target.rfind('/') + 1) + std::string(kTempInfix);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // Matches are gathered here and removed only after closedir, so the folder does not change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    // For "save.dat" a name such as "save.dat.tmpAb3xYz" matches: the prefix plus exactly six
    // characters.
    if (name.size() == prefix.size() + kTempSuffixLength && name.substr(0, prefix.size()) == prefix)
      stale.emplace_back(name);
  }
  ::closedir(d);
  // Checking and removing each entry relative to one open folder, without following links, keeps a
  // matching link from being followed.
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
  // stat follows links here. A missing target is allowed and becomes a new file.
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  std::string tmpl = target + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
  // mkstemp fills in the Xs of tmpl in place, so tmpl then names the temporary for rename and
  // unlink.
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  const char* p = data.data();
  std::size_t left = data.size();
  bool ok = true;
  // The loop resumes after a partial write and retries when a signal interrupts the call.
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
  // The data reaches the disk before rename lets the target name point to it.
  if (ok) ok = ::fsync(fd) == 0;
  // mkstemp makes the file 0600; keep the mode of the file it replaces.
  if (ok) {
    struct stat st;
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  }
  if (::close(fd) != 0) ok = false;
  // The temporary sits in the target's folder, so rename stays on one file system and swaps the
  // file in one step.
  if (ok) ok = ::rename(tmpl.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // Flushing the folder makes the rename durable; a failure here still returns true.
  int dfd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace platform
