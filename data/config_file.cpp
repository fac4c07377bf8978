#include "data/config_file.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/line_reader.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "platform/fs.h"
#include "platform/ascii.h"

namespace {

// "文件读取失败:" (file could not be read:)
constexpr const char kReadFailed[] = "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:";

// Expects text already trimmed, so a header is a whole line wrapped in brackets.
bool IsHeader(std::string_view t) { return !t.empty() && t.front() == '[' && t.back() == ']'; }

// Splits a trimmed key line; false when it holds no '='.
bool SplitKeyLine(std::string_view trimmed, std::string& key, std::string& value) {
  // Splits at the first '=', so the value may contain more: "a = b=c" gives key "a" and value
  // "b=c".
  std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return false;
  key = cfg::Trim(trimmed.substr(0, eq));
  value = cfg::Trim(trimmed.substr(eq + 1));
  return true;
}

// Shared by every ConfigFile; null means nothing is notified.
ConfigFile::Watcher* g_watcher = nullptr;

}  // namespace

void ConfigFile::SetWatcher(Watcher* watcher) { g_watcher = watcher; }
ConfigFile::Watcher* ConfigFile::CurrentWatcher() { return g_watcher; }

void ConfigFile::Note(int line, std::string_view text) const {
  if (g_watcher) g_watcher->Noted(fullPath, line, text);
}

// Clears all state first, so a reopened object keeps nothing from the previous file; an empty path
// leaves no lines and reports nothing.
void ConfigFile::Open(std::string_view p) {
  path = std::string(p);
  lines.clear();
  stoppedAtLongLine = false;
  sectionStart = 0;
  sectionEnd = 0;
  fullPath.clear();
  if (p.empty()) return;
  fullPath = cfg::FullPath(p);
  if (g_watcher) g_watcher->Opened(fullPath);
  LineReader reader(p);
  std::size_t cost = 0;
  std::string line;
  while (reader.Opened() && reader.Next(line)) {
    // Counts each line's text plus one string object to approximate memory; passing
    // cfg::kMaxFileMemory drops every line read so far and reports the file as unreadable.
    cost += line.size() + sizeof(std::string);
    if (cost > cfg::kMaxFileMemory) {
      lines = {};
      break;
    }
    lines.push_back(line);
  }
  // A long-line stop is only recorded when the memory cap did not also trip.
  stoppedAtLongLine = reader.StoppedAtLongLine() && cost <= cfg::kMaxFileMemory;
  if (!reader.Opened() || cost > cfg::kMaxFileMemory) report::GlobalMessage(std::string(kReadFailed) + path);
}

// Compares the untrimmed line case-insensitively with "[name]" and returns the index after the
// header, the first body line: a header at index 3 gives 4.
int ConfigFile::FindSection(std::string_view name) const {
  std::string header = "[";
  header += name;
  header += ']';
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (ascii::EqualNoCase(lines[i], header)) return static_cast<int>(i + 1);
  return -1;
}

int ConfigFile::SectionEnd(int start) const {
  for (int i = start < 0 ? 0 : start; i < static_cast<int>(lines.size()); ++i) {
    const std::string& l = lines[i];
    // Any line holding both '[' and ']' anywhere ends the section, even a value such as "a=[x]";
    // the result is the last body line, so an empty section gives start - 1.
    if (l.find('[') != std::string::npos && l.find(']') != std::string::npos) return i - 1;
  }
  return static_cast<int>(lines.size()) - 1;
}

void ConfigFile::SelectSection(std::string_view name) {
  sectionStart = FindSection(name);
  // When the name is missing, sectionEnd keeps its old value, but sectionStart of -1 makes every
  // lookup return empty.
  if (sectionStart != -1) sectionEnd = SectionEnd(sectionStart);
}

std::string ConfigFile::GetString(std::string_view key) const {
  // Also covers an empty section, where start is past end.
  if (sectionStart == -1 || sectionStart > sectionEnd) return {};
  std::string k, v;
  for (int i = sectionStart; i <= sectionEnd && i < static_cast<int>(lines.size()); ++i) {
    std::string t = cfg::Trim(lines[i]);
    if (t.empty() || !SplitKeyLine(t, k, v)) continue;
    if (ascii::EqualNoCase(k, key)) {
      // The watcher gets the 1-based line of the match, or 0 when the key is absent.
      if (g_watcher) g_watcher->Asked(fullPath, sectionStart, key, i + 1);
      return v;
    }
  }
  if (g_watcher) g_watcher->Asked(fullPath, sectionStart, key, 0);
  return {};
}

// A missing key yields an empty string, which LeadingInt turns into 0.
std::int32_t ConfigFile::GetInt(std::string_view key) const { return cfg::LeadingInt(GetString(key)); }
float ConfigFile::GetFloat(std::string_view key) const { return cfg::LeadingFloat(GetString(key)); }

// Searches only the lines before the first trimmed header and reports them as section 0.
std::string ConfigFile::GetGlobalString(std::string_view key) const {
  std::string k, v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string t = cfg::Trim(lines[i]);
    if (t.empty()) continue;
    if (IsHeader(t)) break;
    if (SplitKeyLine(t, k, v) && ascii::EqualNoCase(k, key)) {
      if (g_watcher) g_watcher->Asked(fullPath, 0, key, static_cast<int>(i + 1));
      return v;
    }
  }
  if (g_watcher) g_watcher->Asked(fullPath, 0, key, 0);
  return {};
}

std::vector<std::string> ConfigFile::SectionNames() const {
  std::vector<std::string> names;
  for (const std::string& l : lines) {
    std::string t = cfg::Trim(l);
    if (IsHeader(t) && t.size() >= 2) names.push_back(t.substr(1, t.size() - 2));
  }
  return names;
}

std::vector<std::string> ConfigFile::SectionLines(std::string_view name) const {
  std::vector<std::string> out;
  if (g_watcher) g_watcher->TookSection(fullPath, name.empty() ? 0 : FindSection(name));
  if (name.empty()) {
    for (const std::string& l : lines) {
      // The unnamed block ends at the first untrimmed line starting with '[', a looser test than
      // GetGlobalString's trimmed IsHeader.
      if (!l.empty() && l[0] == '[') break;
      out.push_back(l);
    }
    return out;
  }
  int start = FindSection(name);
  if (start == -1) return out;
  int end = SectionEnd(start);
  // Lines are returned untrimmed, comments included.
  for (int i = start; i <= end; ++i) out.push_back(lines[i]);
  return out;
}

namespace cfg {

// Cuts at the first "//" before stripping trailing blanks and semicolons: "  x = 1; // c" becomes
// "x = 1".
std::string Trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  s = s.substr(b);
  std::size_t c = s.find("//");
  if (c != std::string_view::npos) s = s.substr(0, c);
  std::size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == ';')) --e;
  return std::string(s.substr(0, e));
}

std::string IntToText(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

// The C library's "%f" would do, but MinGW's prints a negative NaN as "nan" where
// glibc prints "-nan"; the standard library's exact conversion gives the same text on
// every system.
std::string FloatToText(float v) {
  char buf[64];
  const double d = v;
  // True only for NaN, which to_chars would not mark with a sign the same way.
  if (d != d) return std::signbit(d) ? "-nan" : "nan";
  // Always six decimals: 1.5f gives "1.500000".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
  return std::string(buf, end);
}

namespace {
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Like atoi: leading C whitespace and one sign, then digits up to the first non-digit; no digits
// gives 0.
std::int32_t LeadingInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsCSpace(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - '0');
    // Clamping at 2^32 is enough for the INT_MAX and INT_MIN checks below: "99999999999" gives
    // INT_MAX, and with a minus sign INT_MIN.
    if (v > 1LL << 32) v = 1LL << 32;  // saturates below; keeps the loop overflow-free
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(v);
}

float LeadingFloat(std::string_view s) {
  // sign, digits, optional fraction, optional exponent; nothing else (no hex, no inf).
  std::size_t i = 0;
  while (i < s.size() && IsCSpace(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::size_t start = i, digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // Without a digit the text is not a number, so ".", "-" and "e5" all give 0.
  if (digits == 0) return 0.0f;
  std::size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // The exponent is taken only when a digit follows, so "2e" and "2e+" parse as 2.
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  double v = 0.0;
  std::from_chars(s.data() + start, s.data() + end, v, std::chars_format::general);
  // What rounds past the largest float is stored as infinity, as the hardware rounds it;
  // the cast itself would be undefined there.
  if (v >= 0x1.ffffffp+127) v = std::numeric_limits<double>::infinity();
  return static_cast<float>(neg ? -v : v);
}

// Every line, the last included, ends with '\n'.
bool WriteLines(std::string_view path, const std::vector<std::string>& lines) {
  std::string data;
  for (const std::string& l : lines) {
    data += l;
    data += '\n';
  }
  return platform::WriteFileAtomic(path, data);
}

namespace {
template <typename T, typename Read>
int SplitNumbers(std::string_view text, T* out, int limit, Read read) {
  int n = 0;
  std::size_t pos = 0;
  while (n < limit) {
    std::size_t sep = text.find_first_of(",;", pos);
    std::string_view piece = text.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);
    out[n++] = read(piece);
    if (sep == std::string_view::npos) break;
    pos = sep + 1;
  }
  return n;
}
}  // namespace

int NumberList(std::string_view text, float* out, int limit) { return SplitNumbers(text, out, limit, LeadingFloat); }
int IntList(std::string_view text, std::int32_t* out, int limit) { return SplitNumbers(text, out, limit, LeadingInt); }

// Strict count: every piece must be a whole number after trimming, else -1. "1; 2.5" gives 2,
// while "1,2," and empty text give -1 because of an empty piece.
int CleanNumberCount(std::string_view text) {
  const std::string line = Trim(text);
  int count = 0;
  for (std::size_t pos = 0;;) {
    const std::size_t sep = line.find_first_of(",;", pos);
    std::string piece = Trim(std::string_view(line).substr(pos, sep == std::string::npos ? sep : sep - pos));
    // from_chars rejects a leading '+', so it is removed first.
    if (!piece.empty() && piece.front() == '+') piece.erase(0, 1);
    double v = 0.0;
    const char* end = piece.data() + piece.size();
    auto [stop, ec] = std::from_chars(piece.data(), end, v, std::chars_format::general);
    if (piece.empty() || ec != std::errc() || stop != end) return -1;
    ++count;
    if (sep == std::string::npos) return count;
    pos = sep + 1;
  }
}

// Empty text or more than eight characters gives 0; a character that is not a hex digit counts as
// digit 0 rather than failing, so "1g" gives 16.
std::uint32_t HexValue(std::string_view text) {
  if (text.empty() || text.size() > 8) return 0;
  std::uint32_t v = 0;
  for (char c : text) {
    std::uint32_t d = 0;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    v = v * 16 + d;
  }
  return v;
}

// Unlike Open, applies no memory cap and hands each line to fn as it is read.
bool ForEachLine(std::string_view path, const std::function<void(const std::string&)>& fn) {
  LineReader reader(path);
  if (!reader.Opened()) {
    report::GlobalMessage(std::string(kReadFailed) + std::string(path));
    return false;
  }
  std::string line;
  while (reader.Next(line)) fn(line);
  return true;
}

// A leading slash or backslash, or a drive letter with ':', marks the path as absolute.
std::string FullPath(std::string_view path) {
  const bool absolute =
      !path.empty() && (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'));
  return absolute ? std::string(path) : platform::CurrentDirectory() + "/" + std::string(path);
}

// Changes the process's current directory to the file's directory, and that change outlasts the
// call; the file is then opened by its bare name.
ConfigFile OpenDataFile(std::string_view path) {
  std::string full = paths::Resolve(path);
  std::string dir = paths::DirectoryPart(full);
  if (dir.empty()) return ConfigFile(full);
  paths::ChangeDirectory(dir);
  return ConfigFile(paths::FilePart(full));
}

}  // namespace cfg
