// Compiling expression texts into CExpression.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "script/expr/expression.h"
#include "script/expr/string_exception.h"

namespace expr {

// The task variable names (lower case, in declaration order) of the script being
// compiled; the script compiler sets them before it compiles that script's expressions.
void SetTaskVariableNames(std::vector<std::string> names);
const std::vector<std::string>& TaskVariableNames();

// localNames: the lower-case local names of the function being compiled.
// Throws CStringException for an empty text, an unknown word, a range with no operator
// ("Expression Error") or an expression past the size limits; reports (and goes on
// with an operand of 0) for single tokens that are neither a number nor a variable.
CExpression CompileExpression(std::string_view text, std::span<const std::string> localNames = {});

}  // namespace expr
