// Finding the line of a data file that a load message speaks of: the files as the data
// check read them, and the searches that match a message's words against their lines.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Every file's lines (as they stand on disk, from line 1 at index 0), read once.
class FileLines {
 public:
  const std::vector<std::string>& Of(const std::string& enginePath);

 private:
  std::map<std::string, std::vector<std::string>> files_;
};

namespace data_lines {

// The names a message holds that could be data (its own words left out), longest first.
std::vector<std::string> Tokens(const std::string& text);

// The first line (from 1) holding token as a whole name outside a comment, or 0; in
// keys (the text before "=") or else in section names and values.
int LineOf(const std::vector<std::string>& lines, const std::string& token, bool inKeys);

// The first line (from 1) with a section name or a value of three or more characters
// that the lower-cased message holds, or 0.
int LineHeldBy(const std::vector<std::string>& lines, const std::string& lowerMessage);

// The line a message names in one file, or 0: a section name or value that is a word of
// the message; else one the message holds (some messages run a name into their text);
// else a key that is a word of the message.
int LineNamedBy(const std::vector<std::string>& lines, const std::string& message);

// True when text holds word as a whole name (letters, digits, '_' and GBK bytes do not
// touch it), ignoring ASCII case.
bool HoldsName(std::string_view text, std::string_view word);

// s without blanks, tabs and carriage returns at either end.
std::string Trimmed(std::string_view s);

// Every call statement of a script's text (one statement a line, "//" comments off):
// its line (from 1), the command name as written and the text between its brackets.
void ForEachCall(std::string_view text,
                 const std::function<void(int line, const std::string& command, std::string_view args)>& fn);

// The value of a key line ("key = value // note"), trimmed; empty for other lines.
std::string ValueOf(std::string_view line);
// The key of a key line, trimmed; empty for other lines.
std::string KeyOf(std::string_view line);

}  // namespace data_lines
