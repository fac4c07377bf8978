#include "line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// Far beyond any settings file; a bigger one is not ours to rewrite.
constexpr off_t kMaxFileBytes = 16 << 20;
}  // namespace

LineFile SplitLines(std::string_view data) {
  LineFile file;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    TextLine line;
    if (nl == std::string_view::npos) {
      line.text = data.substr(pos);
      pos = data.size();
    } else {
      std::size_t textEnd = nl;
      if (textEnd > pos && data[textEnd - 1] == '\r') --textEnd;
      line.text = data.substr(pos, textEnd - pos);
      line.end = nl + 1 - textEnd == 2 ? "\r\n" : "\n";  // the line end as found, CRLF or LF
      pos = nl + 1;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

std::string JoinLines(const LineFile& file) {
  std::string out;
  for (const TextLine& line : file.lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

ReadStatus ReadLineFile(const std::string& path, LineFile& out, std::string& error) {
  out.lines.clear();
  error.clear();
  // O_NONBLOCK: a FIFO must not wait for a writer; it is refused below like a device.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::missing;
    error = std::strerror(errno);
    return ReadStatus::unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : !S_ISREG(st.st_mode) ? "not a regular file" : "file too large";
    ::close(fd);
    return ReadStatus::unreadable;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string data;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || data.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
      error = n < 0 ? std::strerror(errno) : "file too large";
      ::close(fd);
      return ReadStatus::unreadable;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out = SplitLines(data);
  return ReadStatus::ok;
}
