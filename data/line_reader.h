// Reads a text file of the configuration format one line at a time through a fixed
// buffer, so neither an endless file (/dev/zero) nor a huge one costs more memory than
// one line: reading stops at the first line longer than the format allows.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs.h"

class LineReader {
 public:
  // Opens a regular file; a FIFO, device or folder counts as unreadable.
  explicit LineReader(std::string_view path);
  bool Opened() const { return file_.IsOpen(); }
  // The next line without its line end ("\n" or "\r\n"). False at the end of the file,
  // at the first over-long line (which ends the file) or on a read error.
  bool Next(std::string& line);
  // True when reading stopped at an over-long line.
  bool StoppedAtLongLine() const { return longLine_; }
  // After a stop at an over-long line: the bytes from the start of that line to the end
  // of the file, exactly as they are. False when they pass maxBytes or cannot be read.
  bool ReadRest(std::string& rest, std::size_t maxBytes);

 private:
  void Fill();

  platform::InputFile file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // unread bytes are buffer_[begin_, end_)
  bool eof_ = false, done_ = false, longLine_ = false, first_ = true;
};
