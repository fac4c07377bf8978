// A text file held as lines, each with the line end it had on disk, so that a rewrite
// changes only the lines that were edited. Bytes pass through untouched: the game's
// files hold GBK text, and every byte we look for is ASCII, which GBK never uses as a
// trail byte.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "system_calls.h"

struct TextLine {
  std::string text;  // without its line end
  std::string end;   // "\n", "\r\n", or "" for a last line with no line end
};

struct LineFile {
  std::vector<TextLine> lines;
};

LineFile SplitLines(std::string_view data);
std::string JoinLines(const LineFile& file);

// Reads a whole file. A file that does not exist is `missing`; one that exists but cannot
// be read is `unreadable` and `error` says why. Either way `out` is left empty.
ReadStatus ReadLineFile(const std::string& path, LineFile& out, std::string& error);
