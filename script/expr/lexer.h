// The text form of expressions: trimming, tokens, classification of words.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TExprToken {
  enum Kind {
    kNumber = 0, kVariable, kOperator, kFunction, kOpen, kClose, kWord, kComma
  };
  std::string text;  // as written; a numeric constant's value text once classified
  int kind = kWord;
};

namespace expr {

// Leading spaces/tabs off, everything from "//" off, trailing spaces/tabs/';' off.
// Script statements are trimmed the same way.
std::string TrimExpressionText(std::string_view text);
// Optional leading '-', then only digits with at most one '.'. "", "-" and "." count.
bool IsNumberText(std::string_view text);
// Standard decimal conversion rounded to float ("" and "." give 0).
float NumberFromText(std::string_view text);

// Tokens of a trimmed text; words stay kind kWord.
std::vector<TExprToken> Lex(std::string_view text);
// Gives every word its kind; false after reporting the first unknown word (or a symbol
// run that is no operator).
bool Classify(std::vector<TExprToken>& tokens, std::span<const std::string> localNames);

}  // namespace expr
