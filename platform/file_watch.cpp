#include "platform/file_watch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/fs_sys.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

namespace stdfs = std::filesystem;

namespace {

void AddOnce(std::vector<std::string>& list, std::string path) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// OS paths are UTF-8 with '/' between components here, as NativePath makes them; on
// Windows std::filesystem would read a narrow string in the C library's locale and write
// '\\', so it is handed and asked for UTF-8 in the generic form explicitly.
stdfs::path PathOf(std::string_view utf8) {
  return stdfs::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8Of(const stdfs::path& path) {
  std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string CanonicalPath(std::string_view enginePath) {
  std::string native = NativePath(enginePath);
  std::error_code ec;
  stdfs::path canonical = stdfs::weakly_canonical(stdfs::absolute(PathOf(native), ec), ec);
  return ec ? native : sys::StoredSpelling(Utf8Of(canonical));
}

#if defined(__linux__)

// One inotify descriptor; a watch per folder, told apart by its descriptor.
struct FileWatch::Impl {
  int fd = -1;
  std::unordered_map<int, std::string> folders;

  // A folder that appeared while the game ran may hold files written before its watch
  // began: they count as written (found, when given).
  bool AddTree(const std::string& folder, std::vector<std::string>* found = nullptr) {
    constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;
    int wd = inotify_add_watch(fd, folder.c_str(), kMask);
    if (wd < 0) return false;
    folders[wd] = folder;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_symlink(ec)) continue;
      if (it->is_directory(ec)) AddTree(it->path().string(), found);
      else if (found && it->is_regular_file(ec)) AddOnce(*found, it->path().string());
    }
    return true;
  }
};

FileWatch::FileWatch() : impl_(std::make_unique<Impl>()) {}

FileWatch::~FileWatch() {
  if (impl_->fd >= 0) ::close(impl_->fd);
}

bool FileWatch::Watch(std::string_view folder) {
  if (impl_->fd < 0) impl_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (impl_->fd < 0) return false;
  return impl_->AddTree(CanonicalPath(folder));
}

std::vector<std::string> FileWatch::TakeWritten() {
  std::vector<std::string> written;
  if (impl_->fd < 0) return written;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    ssize_t n = ::read(impl_->fd, buf, sizeof buf);
    if (n <= 0) break;  // EAGAIN: nothing more waits
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      auto folder = impl_->folders.find(e->wd);
      if (folder == impl_->folders.end() || e->len == 0) continue;
      std::string path = folder->second + "/" + e->name;
      if (e->mask & IN_ISDIR) {
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) impl_->AddTree(path, &written);
      } else if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
        AddOnce(written, std::move(path));
      }
    }
  }
  return written;
}

#else

// Without a kernel watch: every file's modification time, compared at most four times
// a second (a look walks the whole tree).
struct FileWatch::Impl {
  std::vector<std::string> roots;
  std::unordered_map<std::string, stdfs::file_time_type> seen;
  std::chrono::steady_clock::time_point last{};

  // Files new or changed since the last look, each remembered.
  void Look(std::vector<std::string>* changed) {
    std::error_code ec;
    for (const std::string& root : roots) {
      for (stdfs::recursive_directory_iterator it(PathOf(root), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        stdfs::file_time_type t = it->last_write_time(ec);
        if (ec) continue;
        std::string path = Utf8Of(it->path());
        auto [entry, added] = seen.try_emplace(path, t);
        if (added || entry->second != t) {
          entry->second = t;
          if (changed) AddOnce(*changed, path);
        }
      }
    }
  }
};

FileWatch::FileWatch() : impl_(std::make_unique<Impl>()) {}
FileWatch::~FileWatch() = default;

bool FileWatch::Watch(std::string_view folder) {
  std::string root = CanonicalPath(folder);
  std::error_code ec;
  if (!stdfs::is_directory(PathOf(root), ec)) return false;
  impl_->roots.push_back(root);
  impl_->Look(nullptr);
  return true;
}

std::vector<std::string> FileWatch::TakeWritten() {
  std::vector<std::string> written;
  auto now = std::chrono::steady_clock::now();
  if (now - impl_->last < std::chrono::milliseconds(250)) return written;
  impl_->last = now;
  impl_->Look(&written);
  return written;
}

#endif

}  // namespace platform
