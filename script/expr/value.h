// TScriptValue: what a script variable holds. Expressions only ever see its number.
#pragma once
#include <string>

struct TScriptValue {
  int type = 0;        // 0 number, 1 text (reads as 0 inside an expression)
  float number = 0.0f;
  std::string text;
};
