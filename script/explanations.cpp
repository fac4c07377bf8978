/*
 * Turns the compiled-in tab-separated table into explanation entries once, and matches engine
 * messages against them. Each entry's message is split at the hole marker into fixed pieces
 * converted to GBK, so they compare byte for byte with the text the engine sends. The pattern list
 * is built once, in the same order as the table, so pattern i explains entry i. ExplainMessage
 * keeps the match with the most fixed bytes.
 */
#include "script/explanations.h"

#include "platform/text.h"

namespace script {

extern const char kExplanationsText[];  // generated from tools/errors_doc/explanations.txt

namespace {

constexpr std::string_view kHole = "\xE2\x80\xA6";  // "…" in UTF-8

// A message converted for matching: its fixed pieces in GBK.
struct Pattern {
  std::vector<std::string> pieces;
  bool anchored = true;  // the first piece starts the text
  std::size_t fixed = 0;
};

// For "…x…yz" the pattern is unanchored, with pieces "x" and "yz" and fixed 3. Empty pieces, as
// between two adjacent holes, are dropped.
Pattern PatternOf(std::string_view message) {
  Pattern p;
  p.anchored = message.substr(0, kHole.size()) != kHole;
  for (std::size_t start = 0;;) {
    const std::size_t hole = message.find(kHole, start);
    std::string_view piece = message.substr(start, hole == std::string_view::npos ? hole : hole - start);
    if (!piece.empty()) {
      p.pieces.push_back(platform::Utf8ToGbk(piece));
      p.fixed += p.pieces.back().size();
    }
    if (hole == std::string_view::npos) return p;
    start = hole + kHole.size();
  }
}

// Each piece is searched after the end of the one before; nothing ties the last piece to the end
// of the text. A pattern with no pieces, such as a message of only a hole, never matches.
bool Matches(const Pattern& p, std::string_view text) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < p.pieces.size(); ++i) {
    const std::size_t found = text.find(p.pieces[i], at);
    if (found == std::string_view::npos || (i == 0 && p.anchored && found != 0)) return false;
    at = found + p.pieces[i].size();
  }
  return !p.pieces.empty();
}

}  // namespace

std::vector<MessageExplanation> ParseExplanations(std::string_view text) {
  std::vector<MessageExplanation> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos) continue;
    // The third field takes the rest of the line, tabs included: "a<TAB>b<TAB>c<TAB>d" gives the
    // cause "c<TAB>d".
    out.push_back({std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)),
                   std::string(line.substr(b + 1))});
  }
  return out;
}

const std::vector<MessageExplanation>& MessageExplanations() {
  static const std::vector<MessageExplanation> table = ParseExplanations(kExplanationsText);
  return table;
}

const MessageExplanation* ExplainMessage(std::string_view gbkText) {
  // The table writes a line break inside a message as a blank.
  std::string text(gbkText);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> out;
    for (const MessageExplanation& e : MessageExplanations()) out.push_back(PatternOf(e.message));
    return out;
  }();
  const MessageExplanation* best = nullptr;
  std::size_t bestFixed = 0;
  for (std::size_t i = 0; i < patterns.size(); ++i)
    if (patterns[i].fixed > bestFixed && Matches(patterns[i], text)) {
      best = &MessageExplanations()[i];
      bestFixed = patterns[i].fixed;
    }
  return best;
}

}  // namespace script
