#include "atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kJournalName[] = ".orvane-settings.journal";
constexpr char kJournalEnd[] = "end";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

AtomicWriteStepHook g_stepHook = nullptr;
void Step(int step) {
  if (g_stepHook) g_stepHook(step);
}

std::string Failure(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string JournalPath(const std::string& firstTarget) { return DirectoryOf(firstTarget) + "/" + kJournalName; }

// The temporary files of a target are ".<name>." plus six characters, in its folder.
bool IsTempOf(const std::string& temp, const std::string& target) {
  // Appended piece by piece: GCC 12 misreads "." + s + "." as an overlapping copy (-Wrestrict).
  std::string prefix(1, '.');
  prefix.append(NameOf(target)).push_back('.');
  std::string name = NameOf(temp);
  return DirectoryOf(temp) == DirectoryOf(target) && name.size() == prefix.size() + kTempSuffixLength &&
         name.compare(0, prefix.size(), prefix) == 0;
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

void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

struct Pending {
  std::string target;
  std::string temp;
};

void RemoveTemps(const std::vector<Pending>& pending) {
  for (const Pending& p : pending) ::unlink(p.temp.c_str());
}

// Writes data to a new file from the pattern (mkstemp), flushed to disk, with the given
// mode; "" or the failure message (naming `blame`).
std::string WriteNew(std::string& pattern, const std::string& data, mode_t mode, const std::string& blame) {
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    int err = errno;
    pattern.clear();
    return Failure(blame, err);
  }
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  return ok ? std::string() : Failure(blame, err);
}

// Writes one temporary file; "" or the failure message.
std::string WriteTemp(const std::string& target, const std::string& data, std::string& temp) {
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return target + ": not a regular file";
  // mkstemp gives 0600; the replacement keeps the old file's permissions.
  temp = DirectoryOf(target) + "/." + NameOf(target) + "." + std::string(kTempSuffixLength, 'X');
  return WriteNew(temp, data, exists ? (st.st_mode & 07777) : 0644, target);
}

// The journal: temporary and target paths, each ended by a zero byte, then "end".
std::string JournalText(const std::vector<Pending>& pending) {
  std::string text;
  for (const Pending& p : pending) {
    text += p.temp;
    text += '\0';
    text += p.target;
    text += '\0';
  }
  return text + kJournalEnd;
}

// Commits the journal with one rename, so it is either absent or complete.
std::string CommitJournal(const std::string& journal, const std::vector<Pending>& pending) {
  std::string temp = DirectoryOf(journal) + "/." + NameOf(journal) + "." + std::string(kTempSuffixLength, 'X');
  std::string error = WriteNew(temp, JournalText(pending), 0644, journal);
  if (error.empty() && ::rename(temp.c_str(), journal.c_str()) != 0) error = Failure(journal, errno);
  if (!error.empty() && !temp.empty()) ::unlink(temp.c_str());
  if (error.empty()) SyncFolder(DirectoryOf(journal));
  return error;
}

// Reads a committed journal; false when there is none or it is not one of ours.
bool ReadJournal(const std::string& journal, std::vector<Pending>& pending) {
  int fd = ::open(journal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 65536) {
    text.resize(static_cast<std::size_t>(st.st_size));
    ssize_t n = ::read(fd, text.data(), text.size());
    text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::size_t end = sizeof kJournalEnd - 1;
  if (text.size() < end || text.compare(text.size() - end, end, kJournalEnd) != 0) return false;
  text.resize(text.size() - end);
  std::vector<std::string> parts;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t zero = text.find('\0', pos);
    if (zero == std::string::npos) return false;
    parts.push_back(text.substr(pos, zero - pos));
    pos = zero + 1;
  }
  if (parts.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    // Only our own temporaries beside their targets: the journal never moves other files.
    if (!IsTempOf(parts[i], parts[i + 1])) return false;
    pending.push_back({parts[i + 1], parts[i]});
  }
  return true;
}

// Removes the temporaries of target that are still lying about.
void RemoveStaleTemps(const std::string& target) {
  std::string dir = DirectoryOf(target);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    std::string path = dir + "/" + e->d_name;
    if (IsTempOf(path, target)) stale.push_back(path);
  }
  ::closedir(d);
  for (const std::string& path : stale) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
}

}  // namespace

void SetAtomicWriteStepHook(AtomicWriteStepHook hook) { g_stepHook = hook; }

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  if (files.empty()) return {};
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
    Step(static_cast<int>(pending.size()));
  }
  std::string journal = JournalPath(files.front().path);
  std::string error = CommitJournal(journal, pending);
  if (!error.empty()) {
    RemoveTemps(pending);
    return error;
  }
  int step = static_cast<int>(pending.size());
  Step(++step);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (::rename(pending[i].temp.c_str(), pending[i].target.c_str()) != 0) {
      // Nothing can be undone once a file is replaced; the journal stays so that the
      // next start completes the save.
      if (i > 0) return Failure(pending[i].target, errno);
      int err = errno;
      ::unlink(journal.c_str());
      RemoveTemps(pending);
      return Failure(pending[i].target, err);
    }
    Step(++step);
  }
  for (const Pending& p : pending) SyncFolder(DirectoryOf(p.target));
  ::unlink(journal.c_str());
  SyncFolder(DirectoryOf(journal));
  Step(++step);
  return {};
}

std::string RecoverInterruptedWrite(const std::vector<std::string>& targets) {
  if (targets.empty()) return {};
  std::string journal = JournalPath(targets.front());
  std::vector<Pending> pending;
  std::string error;
  if (ReadJournal(journal, pending)) {
    // Committed: every temporary file was complete, so finish the renames.
    for (const Pending& p : pending) {
      struct stat st;
      if (::lstat(p.temp.c_str(), &st) != 0) continue;  // renamed before the interruption
      if (::rename(p.temp.c_str(), p.target.c_str()) != 0 && error.empty()) error = Failure(p.target, errno);
    }
    for (const Pending& p : pending) SyncFolder(DirectoryOf(p.target));
  }
  if (!error.empty()) return error;  // keep what the next attempt needs
  ::unlink(journal.c_str());
  RemoveStaleTemps(journal);  // a journal whose commit was interrupted
  // Temporaries no committed journal names: the save they belonged to never happened.
  for (const std::string& t : targets) RemoveStaleTemps(RealTarget(t));
  return {};
}
