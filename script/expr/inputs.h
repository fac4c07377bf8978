// Input variables: "input" + N reads entry N of the input table that the caller hands
// in, or of the global table when it hands in none.
#pragma once
#include <array>
#include <string_view>
#include "script/expr/value.h"

namespace expr {

constexpr float kNoInputValue = 987654336.0f;  // "no value handed in"

inline std::array<TScriptValue, 32> globalInputs{};
// Every global entry becomes the number kNoInputValue (done once the API is registered).
void ResetGlobalInputs();

// Index N for "inputN" (any case; "input" alone is 0), or -1 if the name is none.
int InputVariableIndex(std::string_view name);

}  // namespace expr
