/*
 * Keeps one process-wide table of named constants keyed by the lower-cased name, so lookups ignore
 * case while each entry keeps the name as registered. try_emplace makes the first registration of
 * a name win; later ones, in any case, are dropped without a report.
 */
#include "script/expr/constants.h"
#include <unordered_map>
#include "script/expr/report_error.h"
#include "platform/ascii.h"

namespace expr {
namespace {

std::unordered_map<std::string, TExprConstant>& Table() {
  static std::unordered_map<std::string, TExprConstant> table;
  return table;
}

}  // namespace

void RegisterConstant(std::string_view name, int kind, float number, std::string_view text) {
  if (name.empty()) {
    ReportError("ConstName\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5");  // ConstName不能为空
    return;
  }
  Table().try_emplace(ascii::Lower(name),
                      TExprConstant{std::string(name), kind, number, std::string(text)});
}

const TExprConstant* FindConstant(std::string_view name) {
  auto& table = Table();
  auto it = table.find(ascii::Lower(name));
  // The pointer stays valid as more entries are added, until ClearConstants.
  return it == table.end() ? nullptr : &it->second;
}

void ClearConstants() { Table().clear(); }

}  // namespace expr
