/*
 * Turns engine compile messages and script call texts into English hints for the check.
 * ExplainError picks its hint from the message: unknown commands go through UnknownStatement and
 * ClosestCommand's fuzzy match against the API command table, expression errors are explained from
 * the statement's keyword, and other texts go through the ExplainMessage table, rewritten as
 * clauses. CallWarnings compares a call's argument count with the declared signature and the API
 * description's named arguments, then checks quotes. ClosestName and ClosestFamily offer near
 * names from given candidates or from the table's dotted families.
 */
#include "script/check_hints.h"

#include <algorithm>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "script/api_descriptions.h"
#include "script/api_table.h"
#include "script/explanations.h"

namespace script {
namespace {

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Edit distance ignoring ASCII letter case.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is kept: row[j] holds the distance from the first i letters of x to
  // the first j of y, and diagonal keeps the previous row's value at j-1 before it is overwritten.
  std::string x = ascii::Lower(a), y = ascii::Lower(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      // Deletion, insertion, or a substitution that is free when letters match; swapped neighbours
      // cost two here, so "wiat" against "wait" gives 2.
      std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[y.size()];
}

std::string UnknownStatement(std::string_view statement) {
  std::size_t open = statement.find('(');
  // Checked first, so "x = 1" gets the assignment hint even when the text also contains a bracket.
  if (statement.find('=') != std::string_view::npos && statement.find(":=") == std::string_view::npos)
    return "unknown command; did you mean `:=`? (assignments are written `name := value`)";
  if (open != std::string_view::npos && open > 0) {
    std::string_view name = statement.substr(0, open);
    // For "Foo (1)" the name before '(' is "Foo " and ends in a blank.
    if (name.back() == ' ' || name.back() == '\t')
      return "unknown command: write the command name directly before '(' with no blank";
    std::string close = ClosestCommand(name);
    if (!close.empty()) return "unknown command; did you mean `" + close + "`?";
    return "unknown command: no command is named '" + std::string(name) + "' (see docs/api-reference.md)";
  }
  return "unknown command: a statement is an assignment (`:=`), a call `Name(...)`, or if/elseif/else/while/"
         "end/goto/->label/continue/break/return/wait(...)";
}

// "An if has no closing end." as a clause: no full stop, a plain capitalised first word
// ("An", "Expression") in lower case; names ("StartThread") stay.
std::string Clause(std::string_view sentence) {
  std::string s(sentence);
  if (!s.empty() && s.back() == '.') s.pop_back();
  // n is the length of the first word, up to a blank, colon, comma or bracket; the word is plain
  // when a capital is followed only by lower-case letters, so a one-letter "A" becomes "a".
  std::size_t n = std::min(s.find_first_of(" :,("), s.size());
  bool plain = n > 0 && s[0] >= 'A' && s[0] <= 'Z';
  for (std::size_t i = 1; i < n && plain; ++i) plain = s[i] >= 'a' && s[i] <= 'z';
  if (plain) s[0] = ascii::Lower(s[0]);
  return s;
}

}  // namespace

std::string ClosestCommand(std::string_view name) {
  std::string best;
  // The allowed distance is a quarter of the name's length, kept between 1 and 3: "Ply" allows 1,
  // "PlaySound" 2, names of 12 letters or more 3.
  std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(3, name.size() / 4));
  for (const script_api::CommandEntry& c : script_api::Commands()) {
    std::size_t d = Distance(name, c.name);
    // A later command replaces the pick only with a strictly smaller distance, so ties go to the
    // earliest in table order; an exact name returns itself.
    if (d <= bestDistance && (best.empty() || d < bestDistance)) {
      best = c.name;
      bestDistance = d;
    }
  }
  return best;
}

namespace {

// Edit distance ignoring ASCII letter case, two neighbours swapped counting as one edit.
std::size_t TypoDistance(std::string_view a, std::string_view b) {
  const std::string x = ascii::Lower(a), y = ascii::Lower(b);
  // The full table is kept because a swap looks two rows back; "ab" against "ba" costs 1 here
  // instead of 2.
  std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
  for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i)
    for (std::size_t j = 1; j <= y.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  // A third of the name's length, kept between 1 and 3: "cout" allows 1, "counter" 2, names of 9
  // letters or more 3.
  std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(3, name.size() / 3));
  for (const std::string& c : candidates) {
    const std::size_t d = TypoDistance(name, c);
    // d > 0 keeps a candidate equal to name, ignoring case, from being offered.
    if (d > 0 && d <= bestDistance && (best.empty() || d < bestDistance)) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

std::string ClosestFamily(std::string_view prefix) {
  std::string_view wanted = prefix.substr(0, prefix.find('.'));
  std::string best;
  std::size_t bestDistance = 0;
  // Names without a '.' are skipped; ties keep the first seen, commands before variables before
  // functions, and the result keeps its '.', as in "Camera.".
  auto consider = [&](std::string_view name) {
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return;
    std::size_t d = Distance(wanted, name.substr(0, dot));
    if (best.empty() || d < bestDistance) {
      best = std::string(name.substr(0, dot + 1));
      bestDistance = d;
    }
  };
  for (const script_api::CommandEntry& c : script_api::Commands()) consider(c.name);
  for (const script_api::VariableEntry& v : script_api::Variables()) consider(v.name);
  for (const script_api::FunctionEntry& f : script_api::Functions()) consider(f.name);
  return best;
}

std::string ExplainError(std::string_view text, std::string_view statement) {
  // The unknown-command text anywhere in the message selects the statement-based hint.
  if (Has(text, ":Unknow Command")) return UnknownStatement(statement);
  if (text == "Expression Error") {
    std::string lower = ascii::Lower(statement);
    // The lower-cased statement is matched by prefix with the keyword's blank; "if a < b" is
    // answered with the fixed example `if(x > 1)`.
    for (const char* keyword : {"if ", "elseif ", "while ", "wait "})
      if (lower.rfind(keyword, 0) == 0)
        return "expression error: write the condition directly after the keyword, as `" +
               std::string(keyword, std::string_view(keyword).size() - 1) + "(x > 1)`";
    return "expression error: an operator lacks an operand or the brackets do not balance";
  }
  const MessageExplanation* e = ExplainMessage(text);
  // A warning box's text is the message after "warning:".
  if (!e && text.starts_with("warning:")) e = ExplainMessage(text.substr(8));
  if (!e) return {};
  return Clause(e->meaning) + "; usual cause: " + Clause(e->cause);
}

std::vector<std::string> CallWarnings(std::string_view command, int declaredCount,
                                      const std::vector<std::string_view>& args) {
  std::vector<std::string> warnings;
  int given = static_cast<int>(args.size());
  // More than declared is fine where the command takes further values ("values...") or
  // names optional ones beyond its signature.
  script_api::Described d = script_api::Describe(script_api::EntryKind::Command, command);
  bool open = d.args.find("...") != std::string::npos;
  // named counts the comma-separated names in the description, e.g. "x, y, speed" gives 3 and an
  // empty text 0; most is the larger of that and the declared count.
  int named = d.args.empty() ? 0 : 1 + static_cast<int>(std::count(d.args.begin(), d.args.end(), ','));
  int most = std::max(declaredCount, named);
  // A colour written short (one number, -1 or -2, in place of red, green, blue, alpha)
  // is a form of its own, not a call that falls back on earlier values.
  constexpr std::string_view kColour = "red, green, blue, alpha";
  // The four colour values shrink to one, so a command declaring 5 parameters called with 2 gets
  // no count warning.
  bool shortColour = d.args.ends_with(kColour) && given == declaredCount - 3;
  // No count check when nothing is declared; too few always warns, too many only without "..." and
  // beyond most: declared 3, named 4, given 5 yields "takes 4 arguments, this call gives 5".
  if (declaredCount > 0 && !shortColour && (given < declaredCount || (!open && given > most))) {
    int takes = given < declaredCount ? declaredCount : most;
    std::string w = "'" + std::string(command) + "' takes " + std::to_string(takes) + " argument" +
                    (takes == 1 ? "" : "s") + ", this call gives " + std::to_string(given);
    if (given < declaredCount) w += ": the missing ones keep the values of the previous call";
    warnings.push_back(std::move(w));
  }
  for (int i = 0; i < given; ++i) {
    std::string_view a = args[i];
    std::size_t first = a.find_first_not_of(" \t");
    // Arguments of only blanks, and arguments not starting with a quote, are skipped.
    if (first == std::string_view::npos) continue;
    char q = a[first];
    if (q != '"' && q != '\'') continue;
    std::string n = std::to_string(i + 1);
    if (first > 0)
      warnings.push_back("argument " + n + " has a blank before its quote: the blank and the quotes become "
                         "part of the text; write the text right after the comma");
    // Warns for a lone quote or an argument not ending in its opening quote: a quoted a, b splits
    // into `"a`, which warns, and ` b"`, which does not start with a quote and is skipped.
    if (a.size() < first + 2 || a.back() != q)
      warnings.push_back("argument " + n + " opens a quote that a comma cuts: quotes do not protect commas, "
                         "so the text is split into several arguments");
  }
  return warnings;
}

}  // namespace script
