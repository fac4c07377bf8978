// Reading operands of every kind, and the failures evaluation reports.
#include "expr_fixture.h"

namespace {

// Returned by the Unit.Armor getter registered below; set before evaluating.
float g_getterValue = 0.0f;
// Last value the Unit.Armor setter received.
float g_setterSeen = 0.0f;

// Each row evaluates with only the tables it names, through both Evaluate and EvaluateGeneric,
// which must agree. Reads outside a table never report: a local past the span, a text local, a
// missing task table and an unset Result all read 0. Inputs not handed in fall back to the global
// table. Past both the span and the global table they read the same value as an unset input.
TEST_F(ExprTest, OperandKindsTable) {
  // Input 0 holds the number 11 and input 1 the text "word".
  std::vector<TScriptValue> handed{{0, 11, {}}, {1, 0, "word"}};
  // Only a and b, so c at index 2 lies past the end.
  std::vector<TScriptValue> shortLocals(localValues.begin(), localValues.begin() + 2);
  const struct {
    const char* text;
    std::span<const TScriptValue> locals, inputs;
    std::span<const float> task;
    float value;
  } cases[] = {
      {"input0", {}, {}, {}, 987654336.0f},   // global table, nothing handed in yet
      {"input31", {}, {}, {}, 987654336.0f},
      {"input32", {}, {}, {}, 987654336.0f},  // past the global table
      {"input0", {}, handed, {}, 11},
      {"input1", {}, handed, {}, 0},          // a text input reads 0
      {"input2", {}, handed, {}, 987654336.0f},
      {"a", localValues, {}, {}, 7},
      {"c", shortLocals, {}, {}, 0},          // past the local table
      {"t", localValues, {}, {}, 0},
      {"score", {}, {}, taskValues, 42},
      {"score", {}, {}, {}, 0},               // no task variables handed in
      {"Result3", {}, {}, {}, 0},
  };
  for (const auto& c : cases) {
    CExpression e = Compile(c.text);
    TExprContext context{c.locals, c.inputs, c.task};
    EXPECT_EQ(e.Evaluate(context), c.value) << c.text;
    EXPECT_EQ(e.EvaluateGeneric(context), c.value) << c.text;
  }
  EXPECT_TRUE(Reports().empty());
}

// A direct write to globalInputs[4] is seen by input4: 3*2 = 6. ResetGlobalInputs returns it to
// the value unset inputs read.
TEST_F(ExprTest, InputsBeforeResetReadAsFreshValues) {
  expr::globalInputs[4] = {0, 3.0f, {}};
  EXPECT_EQ(Eval("input4 * 2"), 6.0f);
  expr::ResetGlobalInputs();
  EXPECT_EQ(Eval("input4"), 987654336.0f);
}

// Compilation records where each operand lives, not its value, so changes made after Compile show
// up in the next Evaluate: 1+10+100+1000 = 1111. Turning local a into text makes it read 0:
// 2+10+0+1000 = 1012.
TEST_F(ExprTest, VariablesAreReadWhenEvaluated) {
  CExpression e = Compile("Position.X + Result0 + a + score");
  engineValue = 1;
  expr::results[0] = 10;
  localValues[0].number = 100;
  taskValues[0] = 1000;
  EXPECT_EQ(e.Evaluate(localValues, {}, taskValues), 1111.0f);
  engineValue = 2;
  localValues[0] = {1, 0, "now text"};
  EXPECT_EQ(e.Evaluate(localValues, {}, taskValues), 1012.0f);
}

// A getter-and-setter binding reads through its getter, and names ignore case: 4*2 + 9 = 17. Three
// bindings hit one of two reports and read -9999: one with no getter, a default binding and a
// direct binding with a null pointer. "Nothing.Here + 1" gives -9998, so the rest of the
// expression still runs after a failed read.
TEST_F(ExprTest, GettersSettersAndBrokenBindings) {
  expr::RegisterVariable("Unit.Armor", TVarBinding::Functions(
                                           "Unit.Armor", [] { return g_getterValue; },
                                           [](float v) { g_setterSeen = v; }));
  expr::RegisterVariable("Unit.ID", TVarBinding::Functions("Unit.ID", [] { return 9.0f; }, nullptr));
  expr::RegisterVariable("Unit.Blind", TVarBinding::Functions("Unit.Blind", nullptr, nullptr));
  TVarBinding undefined;
  undefined.name = "Nothing.Here";
  expr::RegisterVariable("Nothing.Here", undefined);
  expr::RegisterVariable("Null.Direct", TVarBinding::Direct("Null.Direct", nullptr));

  g_getterValue = 4;
  EXPECT_EQ(Eval("unit.armor * 2 + UNIT.ID"), 17.0f);
  EXPECT_TRUE(Reports().empty());

  const struct { const char* text; float value; const char* report; } reads[] = {
      {"Unit.Blind", -9999, "Var Func Not Defined"},
      {"Nothing.Here + 1", -9998, "Var Not Found"},
      {"Null.Direct", -9999, "Var Not Found"},
  };
  for (const auto& r : reads) {
    Reports().clear();
    EXPECT_EQ(Eval(r.text), r.value) << r.text;
    ASSERT_EQ(Reports().size(), 1u) << r.text;
    EXPECT_EQ(Reports()[0], r.report);
  }

  // Lookup ignores case. A write goes through the setter. A binding with no setter counts as
  // read-only and reports with its registered name. The default binding reports as not defined.
  // Only the first row reaches g_setterSeen.
  const struct { const char* name; const char* report; } writes[] = {
      {"unit.armor", nullptr},
      {"unit.id", "Var Func Not Defined:(read-only var):Unit.ID"},
      {"nothing.here", "Var Not Defined:Nothing.Here"},
  };
  for (const auto& w : writes) {
    Reports().clear();
    const TVarBinding* b = expr::FindVariable(w.name);
    ASSERT_NE(b, nullptr) << w.name;
    expr::WriteVariable(*b, 6.5f);
    if (w.report) {
      ASSERT_EQ(Reports().size(), 1u) << w.name;
      EXPECT_EQ(Reports()[0], w.report);
    } else {
      EXPECT_TRUE(Reports().empty());
    }
  }
  EXPECT_EQ(g_setterSeen, 6.5f);
  EXPECT_TRUE(expr::IsReadOnly(*expr::FindVariable("Unit.ID")));
  EXPECT_FALSE(expr::IsReadOnly(*expr::FindVariable("Unit.Armor")));
}

// Getters run once per operand, in source order: A and B for the subtraction, then B and A for
// Max's arguments. Both evaluation paths must give the same order and the value 1-2+2 = 1.
TEST_F(ExprTest, GettersRunInOperandOrder) {
  static std::string order;
  expr::RegisterVariable("Order.A", TVarBinding::Functions("Order.A", [] {
    order += 'A';
    return 1.0f;
  }, nullptr));
  expr::RegisterVariable("Order.B", TVarBinding::Functions("Order.B", [] {
    order += 'B';
    return 2.0f;
  }, nullptr));
  CExpression e = Compile("Order.A - Order.B + Max(Order.B, Order.A)");
  order.clear();
  EXPECT_EQ(e.Evaluate(), 1.0f);
  EXPECT_EQ(order, "ABBA");
  order.clear();
  EXPECT_EQ(e.EvaluateGeneric(), 1.0f);
  EXPECT_EQ(order, "ABBA");
}

// A function registered with no body still compiles. At evaluation it reports and gives 0, so the
// sum is 1.
TEST_F(ExprTest, FunctionWithoutBodyReportsAndGivesZero) {
  expr::RegisterFunction("Hollow", nullptr);
  EXPECT_EQ(Eval("Hollow(a) + 1"), 1.0f);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Error: function cant calculate:Hollow");
}

// The function receives all its arguments as one array, in written order, each evaluated first.
// b*2 is 6 and Max(c,d) is 5. input1 is unset, score comes from taskValues, and -1 arrives as
// written.
TEST_F(ExprTest, FunctionsGetTheirArgumentsInOrder) {
  static std::vector<float> seen;
  expr::RegisterFunction("Record", [](const float* v, int n) {
    seen.assign(v, v + n);
    return 0.0f;
  });
  Eval("Record(a, b * 2, Max(c, d), input1, score, -1)");
  EXPECT_EQ(seen, (std::vector<float>{7, 6, 5, 987654336.0f, 42, -1}));
}

// Result names are looked up ignoring case and keep the spelling "Result7". They bind directly to
// expr::results, so a write through the binding shows in the array and in later evaluations: 3.5*2
// = 7.
TEST_F(ExprTest, ResultVariablesAreDirectAndWritable) {
  const TVarBinding* r7 = expr::FindVariable("result7");
  ASSERT_NE(r7, nullptr);
  EXPECT_EQ(r7->name, "Result7");
  expr::WriteVariable(*r7, 3.5f);
  EXPECT_EQ(expr::results[7], 3.5f);
  EXPECT_EQ(Eval("RESULT7 * 2"), 7.0f);
}

}  // namespace
