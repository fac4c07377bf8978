// The function table: native value functions callable inside expressions.
#pragma once
#include <string>
#include <string_view>

// args holds count values (1 to 8) of the call, in order.
using ExprFunctionPtr = float (*)(const float* args, int count);

struct TExprFunction {
  std::string name;                  // as registered
  ExprFunctionPtr function = nullptr;  // absent: a call reports and gives 0
};

namespace expr {

// First registration of a name wins; entries never move.
void RegisterFunction(std::string_view name, ExprFunctionPtr function);
bool IsFunction(std::string_view name);
const TExprFunction* FindFunction(std::string_view name);
void ClearFunctions();  // tests only

}  // namespace expr
