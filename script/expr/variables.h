// The variable registry: engine variables that expressions read and assignments write,
// plus the 32 result variables through which commands hand values back.
#pragma once
#include <array>
#include <string>
#include <string_view>

using VarGetter = float (*)();
using VarSetter = void (*)(float);

struct TVarBinding {
  std::string name;            // as registered, case kept
  enum Access : int { kUndefined = 0, kDirect = 1, kFunctions = 2 };
  int access = kUndefined;
  float* value = nullptr;      // kDirect
  VarGetter getter = nullptr;  // kFunctions; absent: reads report and give -9999
  VarSetter setter = nullptr;  // kFunctions; absent: read-only

  static TVarBinding Direct(std::string_view name, float* value);
  static TVarBinding Functions(std::string_view name, VarGetter getter, VarSetter setter);
};

namespace expr {

// The first registration of a name (any letter case) wins. The stored binding never
// moves, so compiled expressions keep pointers to it.
void RegisterVariable(std::string_view name, const TVarBinding& binding);
const TVarBinding* FindVariable(std::string_view name);
float ReadVariable(const TVarBinding& binding);
void WriteVariable(const TVarBinding& binding, float value);
bool IsReadOnly(const TVarBinding& binding);  // kFunctions without a setter
// Empties the registry; only for tests (compiled expressions must be dropped first).
void ClearVariables();

// Result0..Result31: results[i] is the variable "Result" + i.
inline std::array<float, 32> results{};
void RegisterResultVariables();

}  // namespace expr
