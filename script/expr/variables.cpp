/*
 * Builds variable bindings and keeps them in a static registry keyed by the lower-cased name.
 * Reads and writes dispatch on the binding's access mode. When nothing backs a binding, they
 * report an error, and reads give -9999. RegisterResultVariables binds Result0 to Result31 to the
 * entries of results.
 */
#include "script/expr/variables.h"
#include <unordered_map>
#include "script/expr/report_error.h"
#include "platform/ascii.h"

TVarBinding TVarBinding::Direct(std::string_view name, float* value) {
  TVarBinding b;
  b.name = name;
  b.access = TVarBinding::kDirect;
  b.value = value;
  return b;
}

TVarBinding TVarBinding::Functions(std::string_view name, VarGetter getter, VarSetter setter) {
  TVarBinding b;
  b.name = name;
  b.access = TVarBinding::kFunctions;
  b.getter = getter;
  b.setter = setter;
  return b;
}

namespace expr {
namespace {

// Nodes of an unordered_map never move, so bindings can be held by pointer.
std::unordered_map<std::string, TVarBinding>& Registry() {
  static std::unordered_map<std::string, TVarBinding> table;
  return table;
}

}  // namespace

void RegisterVariable(std::string_view name, const TVarBinding& binding) {
  if (name.empty()) {
    ReportError("VarName\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5");  // VarName不能为空
    return;
  }
  // Only a newly added entry is adjusted. A direct binding with a null pointer is stored as
  // kUndefined, so reading it reports an error instead of dereferencing null.
  auto [it, added] = Registry().try_emplace(ascii::Lower(name), binding);
  if (added && it->second.access == TVarBinding::kDirect && !it->second.value)
    it->second.access = TVarBinding::kUndefined;
}

const TVarBinding* FindVariable(std::string_view name) {
  auto& table = Registry();
  auto it = table.find(ascii::Lower(name));
  return it == table.end() ? nullptr : &it->second;
}

// kUndefined, and any other access value, falls to the default case.
float ReadVariable(const TVarBinding& binding) {
  switch (binding.access) {
    case TVarBinding::kDirect:
      return *binding.value;
    case TVarBinding::kFunctions:
      if (binding.getter) return binding.getter();
      ReportError("Var Func Not Defined");
      return -9999.0f;
    default:
      ReportError("Var Not Found");
      return -9999.0f;
  }
}

// A direct write stores through the pointer with no check. Writes to undefined bindings report the
// variable's name.
void WriteVariable(const TVarBinding& binding, float value) {
  switch (binding.access) {
    case TVarBinding::kDirect:
      *binding.value = value;
      return;
    case TVarBinding::kFunctions:
      if (binding.setter)
        binding.setter(value);
      else
        ReportError("Var Func Not Defined:(read-only var):" + binding.name);
      return;
    default:
      ReportError("Var Not Defined:" + binding.name);
  }
}

// A kFunctions binding that has a setter but no getter does not count as read-only.
bool IsReadOnly(const TVarBinding& binding) { return binding.access == TVarBinding::kFunctions && !binding.setter; }

void ClearVariables() { Registry().clear(); }

// Registers "Result0" to "Result31". Because the first registration wins, calling this again
// leaves the existing bindings in place.
void RegisterResultVariables() {
  for (int i = 0; i < static_cast<int>(results.size()); ++i) {
    std::string name = "Result" + std::to_string(i);
    RegisterVariable(name, TVarBinding::Direct(name, &results[i]));
  }
}

}  // namespace expr
