#include "line_file.h"

namespace {
// Far beyond any settings file; a bigger one is not ours to rewrite.
constexpr std::size_t kMaxFileBytes = 16 << 20;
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
  std::string data;
  ReadStatus status = ReadWholeFile(path, kMaxFileBytes, data, error);
  if (status == ReadStatus::ok) out = SplitLines(data);
  return status;
}
