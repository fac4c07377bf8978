/*
 * Puts the global input table back to its "no value" state and turns names such as "input12" into
 * table indices.
 */
#include "script/expr/inputs.h"
#include <climits>
#include "script/expr/lexer.h"
#include "platform/ascii.h"

namespace expr {

void ResetGlobalInputs() {
  for (TScriptValue& v : globalInputs) {
    v.type = 0;
    v.number = kNoInputValue;
    v.text.clear();
  }
}

// Examples: "Input12" gives 12. "input" gives 0, because an empty rest passes IsNumberText.
// "input3.7" gives 3, "input-0" gives 0 and "input-2" gives -1. A name with too many digits
// saturates at INT_MAX.
int InputVariableIndex(std::string_view name) {
  constexpr std::string_view kPrefix = "input";
  if (name.size() < kPrefix.size() || ascii::Lower(name.substr(0, kPrefix.size())) != kPrefix)
    return -1;
  std::string_view rest = name.substr(kPrefix.size());
  if (!IsNumberText(rest)) return -1;
  // The integer part, read like atoi but saturating instead of overflowing.
  bool negative = !rest.empty() && rest[0] == '-';
  long long n = 0;
  for (char c : rest.substr(negative ? 1 : 0)) {
    if (c == '.') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) n = INT_MAX;
  }
  if (negative && n != 0) return -1;
  return static_cast<int>(n);
}

}  // namespace expr
