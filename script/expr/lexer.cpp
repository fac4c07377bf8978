/*
 * Turns trimmed expression text into tokens and then gives each token its kind. Lex is a
 * three-state scanner. Word characters build a word, runs of symbol characters build the longest
 * operator, and brackets and commas become tokens at once. Classify then resolves each word
 * against the operator, variable, function, task-variable, number and constant tables in a fixed
 * order. It stops at the first word it cannot place.
 */
#include "script/expr/lexer.h"
#include <algorithm>
#include <cstdlib>
#include "script/expr/compiler.h"
#include "script/expr/constants.h"
#include "script/expr/report_error.h"
#include "script/expr/functions.h"
#include "script/expr/inputs.h"
#include "platform/ascii.h"
#include "script/expr/operators.h"
#include "script/expr/variables.h"

namespace expr {
namespace {

enum class CharClass { kWord, kBracket, kComma, kSymbol };

// Letters, digits, '_' and '.' are word characters, so "x.y" and "1.5" are single words.
// Everything else that is not a bracket or comma counts as a symbol, including '-', '$' and a tab,
// so "-3" lexes as the operator "-" and then the word "3".
CharClass ClassOf(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9') ||
      c == '.')
    return CharClass::kWord;
  if (c == '(' || c == ')' || c == '[' || c == ']') return CharClass::kBracket;
  if (c == ',') return CharClass::kComma;
  return CharClass::kSymbol;
}

// '(' and '[' open, ')' and ']' close; the two kinds of bracket are not told apart.
TExprToken Punctuation(char c) {
  if (c == ',') return {",", TExprToken::kComma};
  bool open = c == '(' || c == '[';
  return {std::string(1, c), open ? TExprToken::kOpen : TExprToken::kClose};
}

bool Contains(std::span<const std::string> names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Example: "  x+1; // note" starts at 'x', is cut at "//" to "x+1; ", and then loses its trailing
// space and ';', giving "x+1". Blank text, or text that is only a comment, gives an empty string.
std::string TrimExpressionText(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  text = text.substr(0, text.find("//"));
  size_t end = text.find_last_not_of(" \t;");
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// "-.5" passes, while "1.2.3" and "1e5" fail.
bool IsNumberText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  int dots = 0;
  for (char c : text) {
    if (c == '.') {
      if (++dots > 1) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// The copy supplies the terminator that strtod needs. Text with no leading number parses as 0, and
// the double result is narrowed to float.
float NumberFromText(std::string_view text) {
  std::string s(text);
  return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

std::vector<TExprToken> Lex(std::string_view text) {
  enum class State { kIdle, kWord, kOperator };
  std::vector<TExprToken> tokens;
  State state = State::kIdle;
  std::string pending;
  // pending is cleared after the move so that it holds an empty string when it is next appended
  // to.
  auto emit = [&](int kind) { tokens.push_back({std::move(pending), kind}); pending.clear(); };

  for (char c : text) {
    if (c == ' ') continue;  // a space ends nothing: "a b" is the word "ab"
    CharClass cls = ClassOf(c);
    switch (state) {
      case State::kIdle:
        // In the idle state, a word or symbol character starts a new pending token.
        if (cls == CharClass::kWord || cls == CharClass::kSymbol) {
          pending.assign(1, c);
          state = cls == CharClass::kWord ? State::kWord : State::kOperator;
        } else {
          tokens.push_back(Punctuation(c));
        }
        break;
      case State::kWord:
        if (cls == CharClass::kWord) {
          pending += c;
        } else if (cls == CharClass::kSymbol) {
          emit(TExprToken::kWord);
          pending.assign(1, c);
          state = State::kOperator;
        } else {
          emit(TExprToken::kWord);
          tokens.push_back(Punctuation(c));
          state = State::kIdle;
        }
        break;
      case State::kOperator:
        if (cls == CharClass::kWord) {
          // "$x" and "#a" become words; a finished operator stands alone.
          if (IsOperator(pending)) {
            emit(TExprToken::kOperator);
            pending.assign(1, c);
          } else {
            pending += c;
          }
          state = State::kWord;
        } else if (cls == CharClass::kSymbol) {
          if (IsOperator(pending + c)) {
            pending += c;  // longest match: "<" then "=" is "<="
          } else {
            emit(TExprToken::kOperator);
            pending.assign(1, c);
          }
        } else {
          // A symbol run that is no operator is dropped silently when a bracket or comma follows
          // it.
          if (IsOperator(pending))
            emit(TExprToken::kOperator);
          else
            pending.clear();
          tokens.push_back(Punctuation(c));
          state = State::kIdle;
        }
        break;
    }
  }
  // At the end of the text a pending word is always emitted, but a pending symbol run only if it
  // is an operator.
  if (state == State::kWord) emit(TExprToken::kWord);
  if (state == State::kOperator && IsOperator(pending)) emit(TExprToken::kOperator);
  return tokens;
}

// The order decides clashes: an operator name beats a variable or function of the same name, and a
// variable, local or input name beats a function. A constant of kind 1 becomes a number token
// whose text is the constant's value text.
bool Classify(std::vector<TExprToken>& tokens, std::span<const std::string> localNames) {
  for (TExprToken& token : tokens) {
    if (token.kind == TExprToken::kOperator) {
      // A run of symbols that is no operator ("=<", a tab) cannot stand in an expression.
      if (IsOperator(token.text)) continue;
      ReportError("undefined token:" + token.text);
      return false;
    }
    if (token.kind != TExprToken::kWord) continue;
    // Lookups use the lower-cased name, while token.text keeps the spelling as written.
    std::string name = ascii::Lower(token.text);
    if (IsOperator(name)) {
      token.kind = TExprToken::kOperator;
    } else if (FindVariable(name) || Contains(localNames, name) || InputVariableIndex(name) >= 0) {
      token.kind = TExprToken::kVariable;
    } else if (IsFunction(name)) {
      token.kind = TExprToken::kFunction;
    } else if (Contains(TaskVariableNames(), name)) {
      token.kind = TExprToken::kVariable;
    } else if (IsNumberText(token.text)) {
      token.kind = TExprToken::kNumber;
    } else if (const TExprConstant* c = FindConstant(name); c && c->kind == 1) {
      token.kind = TExprToken::kNumber;
      token.text = c->text;
    } else {
      ReportError("undefined token:" + token.text);
      return false;
    }
  }
  return true;
}

}  // namespace expr
