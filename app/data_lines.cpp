/*
 * Reads each data file into lines once and caches them, then searches those lines for the line an
 * engine load message refers to. LineNamedBy drives the search: Tokens splits the message into
 * candidate names, and LineOf looks for them as whole names in section names and values. Failing
 * that, LineHeldBy looks for any section name or value the message contains, and as a last resort
 * LineOf looks in keys. HoldsName does the whole-name, case-blind matching. ForEachCall, KeyOf and
 * ValueOf parse script calls and key lines for other callers.
 */
#include "app/data_lines.h"

#include <algorithm>
#include <set>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "platform/fs.h"

// try_emplace reads a path only on its first request, and later calls return the cached lines. The
// reference returned stays valid because std::map never moves its elements on insert. A text
// ending in '\n' gives no trailing empty line.
const std::vector<std::string>& FileLines::Of(const std::string& enginePath) {
  auto [it, added] = files_.try_emplace(enginePath);
  if (added) {
    std::string text;
    platform::ReadWholeFile(enginePath, text);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // Dropping the '\r' lets CRLF files give the same lines as LF files.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      it->second.push_back(std::move(line));
      start = end + 1;
    }
  }
  return it->second;
}

namespace data_lines {
namespace {

// Words of the engine's own message texts, never names in a data file.
const std::set<std::string> kMessageWords = {
    "error", "load", "cant", "can't", "find", "data", "file", "mesh", "animfile", "warning", "not", "found",
    "no",    "the",  "of",   "is",    "in",   "a",    "tex",  "open", "shader",   "obj3d",   "failed", "type",
    "at",    "decode"};

// Bytes with the high bit set count as name parts, so a multibyte character next to a match keeps
// it from being a whole name.
bool NamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

}  // namespace

std::string Trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

void ForEachCall(std::string_view text,
                 const std::function<void(int line, const std::string& command, std::string_view args)>& fn) {
  int number = 0;
  // The loop runs while start <= size so that a last line without a newline is still visited; the
  // break at the end of text stops it.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (std::size_t c = line.find("//"); c != std::string::npos) line = Trimmed(line.substr(0, c));
    const std::size_t open = line.find('('), close = line.rfind(')');
    // The ":=" test skips assignments such as "x := f(1)". When there is no ":=", find returns
    // npos, which is greater than any position, so the call passes. The arguments run from the
    // first '(' to the last ')'.
    if (open != std::string::npos && close != std::string::npos && close > open && line.find(":=") > open)
      fn(number, Trimmed(line.substr(0, open)), std::string_view(line).substr(open + 1, close - open - 1));
    if (end == text.size()) break;
  }
}

bool HoldsName(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  const std::string t = ascii::Lower(text), w = ascii::Lower(word);
  // The search resumes one past each hit. For example, "weapon" in "weapon1, weapon" is rejected
  // at 0 because '1' follows it, then accepted at the end of the text.
  for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
    const bool before = at == 0 || !NamePart(t[at - 1]);
    const bool after = at + w.size() >= t.size() || !NamePart(t[at + w.size()]);
    if (before && after) return true;
  }
  return false;
}

std::string ValueOf(std::string_view line) {
  const std::string t = cfg::Trim(line);
  const std::size_t eq = t.find('=');
  return eq == std::string::npos ? std::string() : cfg::Trim(std::string_view(t).substr(eq + 1));
}

std::string KeyOf(std::string_view line) {
  const std::string t = cfg::Trim(line);
  const std::size_t eq = t.find('=');
  // Section headers give no key even when they hold '='. An empty t never reaches front(), because
  // find has already returned npos.
  return eq == std::string::npos || t.front() == '[' ? std::string() : cfg::Trim(std::string_view(t).substr(0, eq));
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    // Pieces shorter than two characters and the engine's own message words are dropped.
    if (cur.size() >= 2 && !kMessageWords.count(ascii::Lower(cur))) out.push_back(cur);
    cur.clear();
  };
  for (char c : text) {
    if (c == ':' || c == ',' || c == ' ' || c == '\t' || c == '=' || c == '"' || c == '(' || c == ')') flush();
    else cur += c;
  }
  flush();
  // Sorting longest first tries fuller names before their shorter parts. The stable sort keeps
  // message order among names of equal length.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return out;
}

int LineOf(const std::vector<std::string>& lines, const std::string& token, bool inKeys) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (std::size_t c = line.find("//"); c != std::string::npos) line.resize(c);
    const std::size_t eq = line.find('=');
    if (inKeys) line.resize(eq == std::string::npos ? 0 : eq);
    else if (eq != std::string::npos) line.replace(0, eq + 1, eq + 1, ' ');
    if (HoldsName(line, token)) return static_cast<int>(i + 1);
  }
  return 0;
}

int LineHeldBy(const std::vector<std::string>& lines, const std::string& message) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = ascii::Lower(lines[i]);
    if (std::size_t c = line.find("//"); c != std::string::npos) line.resize(c);
    std::string piece;
    for (std::size_t at = 0; at <= line.size(); ++at) {
      // The sentinel ',' flushes the last piece. Pieces ended by '=' are keys and are never
      // matched, and numeric pieces are skipped.
      const char c = at < line.size() ? line[at] : ',';
      if (c == '=' || c == ',' || c == ';' || c == '[' || c == ']') {
        piece = Trimmed(piece);
        const bool number = !piece.empty() && piece.find_first_not_of("0123456789.-+ ") == std::string::npos;
        if (piece.size() >= 3 && !number && c != '=' && message.find(piece) != std::string::npos)
          return static_cast<int>(i + 1);
        piece.clear();
      } else {
        piece += c;
      }
    }
  }
  return 0;
}

int LineNamedBy(const std::vector<std::string>& lines, const std::string& message) {
  const std::vector<std::string> tokens = Tokens(message);
  for (const std::string& t : tokens)
    if (int line = LineOf(lines, t, false)) return line;
  // The message is lower-cased here because LineHeldBy lower-cases only the lines it compares.
  if (int line = LineHeldBy(lines, ascii::Lower(message))) return line;
  for (const std::string& t : tokens)
    if (int line = LineOf(lines, t, true)) return line;
  return 0;
}

}  // namespace data_lines
