// The operator table of expressions, keyed by lower-case name.
#pragma once
#include <string>
#include <string_view>

using ExprOperatorPtr = float (*)(float a, float b);

struct TExprOperator {
  std::string name;
  int form = 3;        // 1 prefix (b = 0), 3 infix
  int precedence = 0;  // larger binds more loosely: split first
  ExprOperatorPtr function = nullptr;
};

namespace expr {

// The standard operators are in the table before the first lookup. First name wins.
void RegisterOperator(const TExprOperator& op);
bool IsOperator(std::string_view name);
const TExprOperator* GetOperator(std::string_view name);

}  // namespace expr
