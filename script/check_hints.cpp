#include "script/check_hints.h"

#include <algorithm>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "script/api_descriptions.h"
#include "script/api_table.h"

namespace script {
namespace {

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Edit distance ignoring ASCII letter case.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::string x = ascii::Lower(a), y = ascii::Lower(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[y.size()];
}

std::string UnknownStatement(std::string_view statement) {
  std::size_t open = statement.find('(');
  if (statement.find('=') != std::string_view::npos && statement.find(":=") == std::string_view::npos)
    return "unknown command; did you mean `:=`? (assignments are written `name := value`)";
  if (open != std::string_view::npos && open > 0) {
    std::string_view name = statement.substr(0, open);
    if (name.back() == ' ' || name.back() == '\t')
      return "unknown command: write the command name directly before '(' with no blank";
    std::string close = ClosestCommand(name);
    if (!close.empty()) return "unknown command; did you mean `" + close + "`?";
    return "unknown command: no command is named '" + std::string(name) + "' (see docs/api-reference.md)";
  }
  return "unknown command: a statement is an assignment (`:=`), a call `Name(...)`, or if/elseif/else/while/"
         "end/goto/->label/continue/break/return/wait(...)";
}

struct Meaning {
  const char* part;  // a piece of the engine's text
  const char* english;
};

// 表达式词法分析出错 / 表达式字符串为空 / 文件读取失败
constexpr Meaning kMeanings[] = {
    {"\xb1\xed\xb4\xef\xca\xbd\xb4\xca\xb7\xa8\xb7\xd6\xce\xf6\xb3\xf6\xb4\xed",
     "expression syntax error: a name or symbol in it is not known here"},
    {"\xb1\xed\xb4\xef\xca\xbd\xd7\xd6\xb7\xfb\xb4\xae\xce\xaa\xbf\xd5", "the expression is empty"},
    {"\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC", "file cannot be read"},
    {"undefined token:",
     "not a variable, constant, value function, or local variable assigned on an earlier line"},
    {"can not be recognized during expression compiling", "this name cannot be read here"},
    {"should be Number or Varieble", "an operator is missing an operand here"},
    {"Expression Too Long", "the expression is too long or nested too deeply"},
    {"Too Many Function Arguments", "a value function takes at most 8 arguments"},
    {" : Bracket Mismatch", "the brackets of the arguments do not balance; the arguments after the mismatch are lost"},
    {"Too Many Arguments", "a command takes at most 32 arguments"},
    {"is not Defined", "no label of that name in this function (labels are written `->name` and match letter case)"},
    {"Cant find End for If", "this 'if' has no matching 'end'"},
    {"Cant find End for Elseif", "this 'elseif' chain has no 'end'"},
    {"This 'Else' has no", "'else' with no open 'if' or 'elseif' before it"},
    {"This 'Elseif' has no", "'elseif' with no open 'if' or 'elseif' before it"},
    {"This 'End' has no", "'end' with no open 'if' or 'while'"},
    {"If or While and endif does not correspond", "this block is not closed by an 'end' before the function ends"},
    {"This 'continue' has no", "'continue' outside a 'while' loop"},
    {"This 'break' has no", "'break' outside a 'while' loop"},
};

}  // namespace

std::string ClosestCommand(std::string_view name) {
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(3, name.size() / 4));
  for (const script_api::CommandEntry& c : script_api::Commands()) {
    std::size_t d = Distance(name, c.name);
    if (d <= bestDistance && (best.empty() || d < bestDistance)) {
      best = c.name;
      bestDistance = d;
    }
  }
  return best;
}

std::string ExplainError(std::string_view text, std::string_view statement) {
  if (Has(text, ":Unknow Command")) return UnknownStatement(statement);
  if (text == "Expression Error") {
    std::string lower = ascii::Lower(statement);
    for (const char* keyword : {"if ", "elseif ", "while ", "wait "})
      if (lower.rfind(keyword, 0) == 0)
        return "expression error: write the condition directly after the keyword, as `" +
               std::string(keyword, std::string_view(keyword).size() - 1) + "(x > 1)`";
    return "expression error: an operator lacks an operand or the brackets do not balance";
  }
  std::string english;
  for (const Meaning& m : kMeanings)
    if (Has(text, m.part)) {
      english = m.english;
      break;
    }
  if (Has(text, "line:") || Has(text, "correspond at "))
    english += "; the engine's number counts statements of the function from 0";
  return english;
}

std::vector<std::string> CallWarnings(std::string_view command, int declaredCount,
                                      const std::vector<std::string_view>& args) {
  std::vector<std::string> warnings;
  int given = static_cast<int>(args.size());
  // More than declared is fine where the command takes further values ("values...") or
  // names optional ones beyond its signature.
  script_api::Described d = script_api::Describe(script_api::EntryKind::Command, command);
  bool open = d.args.find("...") != std::string::npos;
  int named = d.args.empty() ? 0 : 1 + static_cast<int>(std::count(d.args.begin(), d.args.end(), ','));
  int most = std::max(declaredCount, named);
  if (declaredCount > 0 && (given < declaredCount || (!open && given > most))) {
    int takes = given < declaredCount ? declaredCount : most;
    std::string w = "'" + std::string(command) + "' takes " + std::to_string(takes) + " argument" +
                    (takes == 1 ? "" : "s") + ", this call gives " + std::to_string(given);
    if (given < declaredCount) w += ": the missing ones keep the values of the previous call";
    warnings.push_back(std::move(w));
  }
  for (int i = 0; i < given; ++i) {
    std::string_view a = args[i];
    std::size_t first = a.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    char q = a[first];
    if (q != '"' && q != '\'') continue;
    std::string n = std::to_string(i + 1);
    if (first > 0)
      warnings.push_back("argument " + n + " has a blank before its quote: the blank and the quotes become "
                         "part of the text; write the text right after the comma");
    if (a.size() < first + 2 || a.back() != q)
      warnings.push_back("argument " + n + " opens a quote that a comma cuts: quotes do not protect commas, "
                         "so the text is split into several arguments");
  }
  return warnings;
}

}  // namespace script
