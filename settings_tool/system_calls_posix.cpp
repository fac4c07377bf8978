/*
 * POSIX versions of the system_calls.h calls, written with open, fstat, mkstemp and rename.
 * ReadWholeFile opens without blocking, checks the type and size, then reads in chunks.
 * CreateUniqueFile and RenameOver together give write-then-replace: the new data is fsynced before
 * the rename, and SyncFolder makes the rename itself durable.
 */
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "system_calls.h"

namespace {

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  // write may write less than asked, and a signal may interrupt it, so the loop continues from
  // where it stopped.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ReadStatus ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, std::string& error) {
  data.clear();
  error.clear();
  // O_NONBLOCK: a FIFO must not wait for a writer; it is refused below like a device.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::missing;
    error = std::strerror(errno);
    return ReadStatus::unreadable;
  }
  struct stat st {};
  // The size is checked here against `limit` and again while reading, in case the file grows
  // between the two.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > limit) {
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : !S_ISREG(st.st_mode) ? "not a regular file" : "file too large";
    ::close(fd);
    return ReadStatus::unreadable;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Example: with limit 100 and 90 bytes already read, a chunk of 20 fails the read.
    if (n < 0 || data.size() + static_cast<std::size_t>(n) > limit) {
      error = n < 0 ? std::strerror(errno) : "file too large";
      data.clear();
      ::close(fd);
      return ReadStatus::unreadable;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::ok;
}

EntryKind KindOf(const std::string& path, bool followLinks) {
  struct stat st;
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return EntryKind::none;
  if (S_ISREG(st.st_mode)) return EntryKind::file;
  return S_ISLNK(st.st_mode) ? EntryKind::link : EntryKind::other;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  // An empty path lists the current folder.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  return names;
}

std::string ResolveLink(const std::string& path) {
  if (KindOf(path, false) != EntryKind::link) return path;
  char resolved[PATH_MAX];
  // If realpath fails, the link path is returned unchanged.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string CreateUniqueFile(std::string& path, const std::string& data, const std::string& permissionsOf) {
  struct stat st;
  // mkstemp gives 0600; a replacement keeps the old file's permissions.
  mode_t mode = !permissionsOf.empty() && ::stat(permissionsOf.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  // mkstemp writes the chosen name into `path` in place, which needs the six trailing 'X's.
  int fd = ::mkstemp(path.data());
  if (fd < 0) {
    path.clear();
    return std::strerror(errno);
  }
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  // errno is saved before close, which may overwrite it.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  return ok ? std::string() : std::strerror(err);
}

std::string RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : std::strerror(errno);
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

double ParseDoubleC(const char* text) {
  // The locale is made once, on the first call, and kept for the process.
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  return ::strtod_l(text, nullptr, c);
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  // readlink does not add a terminator, so n marks the end of the name. /proc/self/exe exists on
  // Linux.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
