// The constant table: named values from "Definitions.txt". Only numeric constants can
// stand in an expression; the lexer replaces the name by the value text.
#pragma once
#include <string>
#include <string_view>

struct TExprConstant {
  std::string name;  // as registered
  int kind = 0;      // 1 number, 2 text
  float number = 0.0f;
  std::string text;  // the value as written
};

namespace expr {

// First registration of a name wins.
void RegisterConstant(std::string_view name, int kind, float number, std::string_view text);
const TExprConstant* FindConstant(std::string_view name);
void ClearConstants();  // tests only

}  // namespace expr
