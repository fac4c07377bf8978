/*
 * Checks the script API table against the live lookups, then runs its value functions and a few
 * commands. TableShape pins the sizes and known ends of the command, variable and function lists.
 * It also requires every entry to resolve through FindCommand, FindVariable or IsFunction with a
 * matching parameter count and read-only flag. Expressions are compiled and evaluated directly.
 * Commands run inside an OnStart event of a compiled script task, and their outputs are read back
 * from expr::results. Random tests call ResetRand first so the generator sequence starts over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "script/api_table.h"
#include "script/command.h"
#include "script/expr/compiler.h"
#include "script/expr/functions.h"
#include "script/expr/variables.h"
#include "script/random.h"
#include "script/task.h"
#include "script_env.h"

using namespace script_test;

TEST(ScriptApi, TableShape) {
  auto commands = script_api::Commands();
  ASSERT_EQ(commands.size(), 246u);
  EXPECT_STREQ(commands.front().name, "ReportMsg");
  EXPECT_STREQ(commands.back().name, "Bloom.Close");
  ASSERT_EQ(script_api::Variables().size(), 86u);
  EXPECT_STREQ(script_api::Variables().front().name, "Position.X");
  ASSERT_EQ(script_api::Functions().size(), 46u);  // the last, Input.KeyPressed, added for quick taps
  EXPECT_STREQ(script_api::Functions()[4].name, "Random");
  for (const auto& c : commands) {
    TScriptCommand* found = script::FindCommand(c.name);
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->name, c.name);
    // The declared parameter count equals the signature string's length, one character per
    // parameter.
    EXPECT_EQ(found->declaredCount, static_cast<int>(std::strlen(c.signature)));
    EXPECT_NE(found->handler, nullptr);
  }
  for (const auto& v : script_api::Variables()) {
    const TVarBinding* b = expr::FindVariable(v.name);
    ASSERT_NE(b, nullptr) << v.name;
    EXPECT_EQ(expr::IsReadOnly(*b), v.access == script_api::kReadOnly) << v.name;
  }
  for (const auto& f : script_api::Functions()) EXPECT_TRUE(expr::IsFunction(f.name)) << f.name;
  EXPECT_EQ(script::FindCommand("GUI.ControlMove")->paramKinds[1], TScriptArg::kNumber);
}

// "record." names match in any case; "record." alone names no variable, and record.stage reads 3
// in this test environment.
TEST(ScriptApi, RecordAndExtraVariables) {
  const char* names[] = {"Result0", "Result31", "record.Stage", "RECORD.high", "Lives", "bonus"};
  for (const char* n : names) EXPECT_NE(expr::FindVariable(n), nullptr) << n;
  EXPECT_EQ(expr::ReadVariable(*expr::FindVariable("record.stage")), 3.0f);
  EXPECT_EQ(expr::FindVariable("record."), nullptr);
}

// Compiles the text fresh each time and evaluates it once.
float Eval(const char* text) { return expr::CompileExpression(text).Evaluate(); }

TEST(ScriptApi, ValueFunctions) {
  struct Case { const char* expression; float value; };
  const Case cases[] = {
      {"Random(5, 5)", 5.0f},
      {"Random(5, 1)", 5.0f},
      {"Max(2, 7)", 7.0f},
      {"Min(2, 7)", 2.0f},
      {"Distance(3, 4)", 5.0f},
      {"Distance(1, 2, 2)", 3.0f},
      {"Distance(1, 1, 4, 5)", 5.0f},
      {"DistanceSq(0, 0, 0, 1, 2, 2)", 9.0f},
      {"Distance(1, 2, 3, 4, 5)", 1e10f},
      {"DistanceSq(1)", 1e10f},
      {"Round(-2.7)", -2.0f},
      {"Round(2.7)", 2.0f},
      {"CalculateAngle(0, 1)", 0.0f},
      {"CalculateAngle(1, 0)", 1.5707964f},
      {"CalculateAngle(0.5, -1)", std::atan(-0.5f) - 3.1415927f},
      {"CalculateAngle(1, -0.5)", 1.5707964f + std::atan(0.5f)},
      {"CalculateAngle(0, 0)", 0.0f},
      {"CalculatePitchAngle(0, 1, 0)", 1.5707964f},
      {"AngleDifference(3, -3)", 6.0f - 6.2831855f},
      {"ClampAngle(20000000000)", 0.0f},
      {"ClampAngle(-4)", -4.0f + 6.2831855f},
      // Where a float step of 2 pi no longer changes the value, the wrap still ends.
      {"ClampAngle(200000000)", static_cast<float>(std::remainder(200000000.0, 6.2831855f))},
      {"AngleDifference(-5000000000, 0)", static_cast<float>(std::remainder(-5000000000.0, 6.2831855f))},
      {"Cross2(1, 2, 3, 4)", -2.0f},
      {"Dot2(1, 2, 3, 4)", 11.0f},
      {"Probability(1)", 1.0f},
      {"CheckKeyDown(65)", 0.0f},  // not handled yet: reads 0
  };
  // Absolute tolerance of 1e-5 for every case.
  for (const Case& c : cases) EXPECT_NEAR(Eval(c.expression), c.value, 1e-5f) << c.expression;
}

TEST(ScriptApi, RandomIsTheCLibraryGenerator) {
  script::ResetRand();
  // ResetRand restarts the sequence, so the same five values come out each run.
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(script::Rand(), e);
  script::ResetRand();
  CExpression r = expr::CompileExpression("Random(0, 1)");
  for (int i = 0; i < 200; ++i) {
    float v = r.Evaluate();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 0.9999f);
    // Random(0, 1) gives multiples of 0.0001 from 0 to 0.9999.
    EXPECT_NEAR(v * 10000.0f, std::round(v * 10000.0f), 1e-2f);
  }
  script::ResetRand();
  // The first draw 41 gives 10 + (41 - 10000) * 0.0001 = 9.0041.
  EXPECT_FLOAT_EQ(Eval("RandomB(10, 1)"), 10.0f + (41 % 20000 - 10000) * 0.0001f);
}

namespace {
// Wraps one line as the OnStart body and fills the results with -1 first, so any slot the command
// does not write reads -1.
std::array<float, 3> RunCommand(const char* line) {
  auto s = Compile(std::string("[OnStart]\n") + line);
  EXPECT_EQ(s->loadError, "");
  expr::results.fill(-1.0f);
  TScriptTask task;
  task.Bind(s.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  return {expr::results[0], expr::results[1], expr::results[2]};
}
void ExpectVec(std::array<float, 3> got, std::array<float, 3> want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
}
}  // namespace

TEST(ScriptApi, MathCommands) {
  // A zero vector yields 0, 0 and leaves the third slot untouched; Normalize(1) writes nothing.
  ExpectVec(RunCommand("Normalize(0, 0)"), {0, 0, -1});
  ExpectVec(RunCommand("Normalize(3, 4)"), {0.6f, 0.8f, -1});
  ExpectVec(RunCommand("Normalize(0, 0, 2)"), {0, 0, 1});
  ExpectVec(RunCommand("Normalize(1)"), {-1, -1, -1});
  ExpectVec(RunCommand("VectorTransform(0, 0, 0, 1, 2, 3)"), {1, 2, 3});
  // Yaw of +90 degrees turns the object's +z to world +x; world +x is then its +z.
  ExpectVec(RunCommand("VectorTransform(0, 1.5707964, 0, 1, 0, 0)"), {0, 0, 1});
  // Zero angles give the forward unit vector (0, 0, 1); a yaw of pi/2 turns it to +x, and so does
  // a split of pi/4 plus pi/4 across the two yaw arguments.
  ExpectVec(RunCommand("CalculateOffsetVector(0, 0, 0, 0, 0, 0)"), {0, 0, 1});
  ExpectVec(RunCommand("CalculateOffsetVector(0, 1.5707964, 0, 0, 0, 0)"), {1, 0, 0});
  ExpectVec(RunCommand("CalculateOffsetVector(0, 0.7853982, 0, 0, 0.7853982, 0)"), {1, 0, 0});
}

// Each argument is printed followed by a comma, numbers with six decimals, and input0 as its float
// value; ReportMsg() gives an empty line.
TEST(ScriptApi, ReportMsgFormat) {
  Reset();
  auto s = Compile("[OnStart]\nReportMsg(1.5,\"ab\")\nReportMsg()\nReportMsg(-2,'x y',input0)");
  TScriptTask task;
  task.Bind(s.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  EXPECT_EQ(Links(), (std::vector<std::string>{"1.500000,ab,", "", "-2.000000,x y,987654336.000000,"}));
}
