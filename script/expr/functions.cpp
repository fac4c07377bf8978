/*
 * Keeps the native functions that expressions can call in one static map keyed by the lower-cased
 * name. Lookups hand out pointers into the map's nodes, and these stay valid until ClearFunctions.
 */
#include "script/expr/functions.h"
#include <unordered_map>
#include "script/expr/report_error.h"
#include "platform/ascii.h"

namespace expr {
namespace {

std::unordered_map<std::string, TExprFunction>& Table() {
  static std::unordered_map<std::string, TExprFunction> table;
  return table;
}

}  // namespace

void RegisterFunction(std::string_view name, ExprFunctionPtr function) {
  // An empty name is reported and nothing is registered.
  if (name.empty()) {
    ReportError("FuncName\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5");  // FuncName不能为空
    return;
  }
  // try_emplace leaves an existing entry untouched, so registering the same name again in any
  // letter case is ignored. The stored name keeps its case.
  Table().try_emplace(ascii::Lower(name), TExprFunction{std::string(name), function});
}

bool IsFunction(std::string_view name) { return FindFunction(name) != nullptr; }

const TExprFunction* FindFunction(std::string_view name) {
  auto& table = Table();
  auto it = table.find(ascii::Lower(name));
  return it == table.end() ? nullptr : &it->second;
}

// Invalidates every pointer returned by FindFunction.
void ClearFunctions() { Table().clear(); }

}  // namespace expr
