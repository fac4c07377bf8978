/*
 * Holds the operator table. Operators() fills it with the standard operators on its first call,
 * and every lookup goes through a lower-cased name. Insert uses try_emplace, so the first operator
 * of a name wins and later ones are ignored.
 */
#include "script/expr/operators.h"
#include <unordered_map>
#include "script/expr/report_error.h"
#include "platform/ascii.h"
#include "script/expr/operator_math.h"

namespace expr {
namespace {

using Table = std::unordered_map<std::string, TExprOperator>;

// An operator with an empty name is reported and not inserted.
void Insert(Table& table, const TExprOperator& op) {
  if (op.name.empty()) {
    ReportError("OprName\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5");  // OprName不能为空
    return;
  }
  table.try_emplace(ascii::Lower(op.name), op);
}

Table MakeStandardTable() {
  Table table;
  // The fields are name, form, precedence and function. A larger precedence binds more loosely, so
  // "*" (1) binds tighter than "+" (2), and the comparisons (3) bind tighter than "&", "|" and "!"
  // (4).
  const TExprOperator standard[] = {
      {"+", 3, 2, op::Add},  {"-", 3, 2, op::Sub},  {"*", 3, 1, op::Mul},
      {"/", 3, 1, op::Div},  {"^", 3, 1, op::Pow},  {"==", 3, 3, op::Eq},
      {"<>", 3, 3, op::Ne},  {"<", 3, 3, op::Lt},   {">", 3, 3, op::Gt},
      {"<=", 3, 3, op::Le},  {">=", 3, 3, op::Ge},  {"&", 3, 4, op::And},
      {"|", 3, 4, op::Or},   {"!", 1, 4, op::Not},
      // Negation under "-" comes after subtraction and is refused: "-" stays infix.
      {"-", 1, 0, op::Neg},
      {"neg", 1, 0, op::Neg}, {"abs", 1, 0, op::Abs}, {"sin", 1, 0, op::Sin},
      {"cos", 1, 0, op::Cos}, {"tan", 1, 0, op::Tan}, {"sqrt", 1, 0, op::Sqrt},
  };
  for (const TExprOperator& op : standard) Insert(table, op);
  return table;
}

Table& Operators() {
  // A function-local static is built on the first call. RegisterOperator therefore finds the
  // standard entries already present and cannot replace them.
  static Table table = MakeStandardTable();
  return table;
}

}  // namespace

void RegisterOperator(const TExprOperator& op) { Insert(Operators(), op); }

bool IsOperator(std::string_view name) { return GetOperator(name) != nullptr; }

// The returned pointer points into a map node, which later insertions do not move.
const TExprOperator* GetOperator(std::string_view name) {
  auto& table = Operators();
  auto it = table.find(ascii::Lower(name));
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace expr
