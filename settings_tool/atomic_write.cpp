#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string Failure(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is kept: the file it points to is the one replaced.
std::string RealTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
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

struct Pending {
  std::string target;
  std::string temp;
};

void RemoveTemps(const std::vector<Pending>& pending) {
  for (const Pending& p : pending) ::unlink(p.temp.c_str());
}

// Writes one temporary file; "" or the failure message.
std::string WriteTemp(const std::string& target, const std::string& data, std::string& temp) {
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return target + ": not a regular file";

  std::string dir = DirectoryOf(target);
  std::string name = target.substr(target.rfind('/') + 1);
  std::string pattern = dir + "/." + name + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Failure(target, errno);
  temp = pattern;

  // mkstemp gives 0600; the replacement keeps the old file's permissions.
  mode_t mode = exists ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  return ok ? std::string() : Failure(target, err);
}

}  // namespace

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  std::vector<Pending> pending;
  for (const FileWrite& f : files) {
    Pending p;
    p.target = RealTarget(f.path);
    std::string error = WriteTemp(p.target, f.data, p.temp);
    if (!p.temp.empty()) pending.push_back(p);
    if (!error.empty()) {
      RemoveTemps(pending);
      return error;
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (::rename(pending[i].temp.c_str(), pending[i].target.c_str()) != 0) {
      int err = errno;
      RemoveTemps({pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end()});
      return Failure(pending[i].target, err);
    }
  }
  for (const Pending& p : pending) {
    int fd = ::open(DirectoryOf(p.target).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return {};
}
