/*
 * Serves lines from a 64 KiB buffer that is filled on demand. Next looks for '\n' in the unread
 * bytes. When there is none, it calls Fill, which slides those bytes to the front and reads more.
 * Next stops for good at the first line longer than cfg::kMaxLine. ReadRest then returns every
 * byte from that line's start to the end of the file, unchanged.
 */
#include "data/line_reader.h"

#include <cstring>

#include "data/config_file.h"
#include "platform/fs.h"

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
// The longest text that can still turn out to be a legal line: the line, then "\r".
constexpr std::size_t kLongestPending = cfg::kMaxLine + 1;
}  // namespace

LineReader::LineReader(std::string_view path) : file_(path) {
  if (file_.IsOpen()) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

void LineReader::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  std::size_t n = file_.Read(buffer_.get() + end_, kBufferSize - end_);
  end_ += n;
  if (n == 0) eof_ = true;
  // The mark is skipped only on the first fill, and only if all three of its bytes arrived in that
  // read.
  if (first_ && end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;  // an editor's UTF-8 mark
  first_ = false;
}

bool LineReader::Next(std::string& line) {
  if (!file_.IsOpen() || done_) return false;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const void* nl = std::memchr(start, '\n', end_ - begin_);
    std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : end_ - begin_;
    // Without a '\n', kLongestPending + 1 bytes already prove the line too long, so no more of it
    // is read.
    if (!nl && len > kLongestPending) len = kLongestPending + 1;  // over-long whatever follows
    if (nl || len > kLongestPending || (eof_ && len > 0)) {
      std::size_t consumed = nl ? len + 1 : len;
      // The '\r' is dropped before the length check: 511 characters followed by "\r\n" is still a
      // legal line.
      if (len > 0 && start[len - 1] == '\r') --len;
      if (len > cfg::kMaxLine) {  // an over-long line ends the file, silently
        // begin_ stays at the long line's start, so ReadRest returns that line too.
        longLine_ = done_ = true;
        return false;
      }
      line.assign(start, len);
      begin_ += consumed;
      return true;
    }
    if (eof_) {
      done_ = true;
      return false;
    }
    Fill();
  }
}

bool LineReader::ReadRest(std::string& rest, std::size_t maxBytes) {
  rest.clear();
  if (!file_.IsOpen() || !longLine_) return false;
  rest.assign(buffer_.get() + begin_, end_ - begin_);
  begin_ = end_ = 0;
  while (!eof_ && rest.size() <= maxBytes) {
    std::size_t n = file_.Read(buffer_.get(), kBufferSize);
    if (n == 0) eof_ = true;
    rest.append(buffer_.get(), n);
  }
  if (rest.size() <= maxBytes && !file_.Failed()) return true;
  rest.clear();
  return false;
}
