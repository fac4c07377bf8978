#include "line_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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
      line.end = data.substr(textEnd, nl + 1 - textEnd);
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
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    if (errno == ENOENT) return ReadStatus::missing;
    error = std::strerror(errno);
    return ReadStatus::unreadable;
  }
  std::string data;
  char buffer[16384];
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    data.append(buffer, n);
    if (n == sizeof buffer) continue;
    // fopen succeeds on a directory; the read is where it fails.
    if (std::ferror(f.get())) {
      error = std::strerror(errno);
      return ReadStatus::unreadable;
    }
    break;
  }
  out = SplitLines(data);
  return ReadStatus::ok;
}
