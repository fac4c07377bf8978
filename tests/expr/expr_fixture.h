// Shared set-up for expression tests: fresh name tables and a collector for reports.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "script/expr/expr.h"

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Locals a..e, x, y, z, t (a text); task variable "score".
  CExpression Compile(const std::string& text) { return expr::CompileExpression(text, locals); }
  float Eval(const std::string& text);
  // The message of the CStringException the text throws, or "(none)".
  std::string CompileError(const std::string& text);

  static std::vector<std::string>& Reports();

  std::vector<std::string> locals{"a", "b", "c", "d", "e", "x", "y", "z", "t"};
  std::vector<TScriptValue> localValues;
  std::vector<float> taskValues{42.0f};
  static float engineValue;
};

// GBK texts of the engine's Chinese messages.
#define GBK_EMPTY_TEXT "\xb1\xed\xb4\xef\xca\xbd\xd7\xd6\xb7\xfb\xb4\xae\xce\xaa\xbf\xd5:\n"
#define GBK_LEX_ERROR "\xb1\xed\xb4\xef\xca\xbd\xb4\xca\xb7\xa8\xb7\xd6\xce\xf6\xb3\xf6\xb4\xed:\n"
#define GBK_NOT_EMPTY "\xb2\xbb\xc4\xdc\xce\xaa\xbf\xd5"
