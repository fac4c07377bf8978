// The compiled form: operations, slots, folding and every compile-time error.
#include "expr_fixture.h"

namespace {

// Traces "x * 2 + y" through the compiler. The multiplication is emitted first, into result slot
// 1. The addition then reads slot 1 back as a kResult operand and, as the last operation, writes
// slot 0. Locals are addressed by their position in the fixture's name list, so x is 5 and y is 6.
// With x=1.5 and y=-2 the value is 1.5*2-2 = 1.
TEST_F(ExprTest, WorkedExampleTwoOperationsInSlotOrder) {
  CExpression e = Compile("x * 2 + y");
  ASSERT_EQ(e.operations.size(), 2u);
  const TExprOperation& mul = e.operations[0];
  EXPECT_EQ(mul.kind, TExprOperation::kOperator);
  EXPECT_EQ(mul.oper->name, "*");
  EXPECT_EQ(mul.resultSlot, 1);
  ASSERT_EQ(mul.operandCount, 2);
  EXPECT_EQ(mul.operands[0].kind, TExprOperand::kLocal);
  EXPECT_EQ(mul.operands[0].index, 5);  // x
  EXPECT_EQ(mul.operands[1].kind, TExprOperand::kConstant);
  EXPECT_EQ(mul.operands[1].number, 2.0f);
  const TExprOperation& add = e.operations[1];
  EXPECT_EQ(add.oper->name, "+");
  EXPECT_EQ(add.resultSlot, 0);
  EXPECT_EQ(add.operands[0].kind, TExprOperand::kResult);
  EXPECT_EQ(add.operands[0].index, 1);
  EXPECT_EQ(add.operands[1].kind, TExprOperand::kLocal);
  EXPECT_EQ(add.operands[1].index, 6);  // y
  EXPECT_FLOAT_EQ(e.Evaluate(localValues), 1.5f * 2 - 2);
}

// Expressions whose whole value is known at compile time become one copy.
TEST_F(ExprTest, ConstantsFoldToOneCopy) {
  // Each case folds completely, leaving one kCopy of a constant. The rows fix grouping rules
  // rather than plain arithmetic: "5 -" is 5 minus a missing 0 and "()" is 0. "2 ^ 3 ^ 2" groups
  // as (2^3)^2 = 64. "1 - 2 - 3 - 4 - 5" splits at the second equal operator: (1-2)-(3-4-5) =
  // -1-(-6) = 5.
  const struct { const char* text; float value; } cases[] = {
      {"1 + 2 * 3", 7},   {"5 -", 5},         {"()", 0},           {"neg(2) * 3", -6},
      {"!0", 1},          {"2 ^ 3 ^ 2", 64}, {"sqrt(16) + 1", 5}, {"(1 < 2) & (3 >= 3)", 1},
      {"1 - 2 - 3 - 4 - 5", 5},
  };
  for (const auto& c : cases) {
    CExpression e = Compile(c.text);
    ASSERT_EQ(e.operations.size(), 1u) << c.text;
    EXPECT_EQ(e.operations[0].kind, TExprOperation::kCopy) << c.text;
    EXPECT_EQ(e.operations[0].operands[0].kind, TExprOperand::kConstant) << c.text;
    EXPECT_EQ(e.operations[0].operands[0].number, c.value) << c.text;
    // Evaluate can run with no tables here because a folded constant reads no locals.
    EXPECT_EQ(e.Evaluate(), c.value) << c.text;
  }
}

// A lone variable, even inside redundant brackets, compiles to one kCopy whose operand kind names
// the table it reads. Locals are indexed by list position, "inputN" by N, and task variables by
// their place in the task name list. Position.X becomes an engine binding, whose index is not
// checked.
TEST_F(ExprTest, SingleVariablesCompileToACopyOfTheirKind) {
  const struct { const char* text; int kind; int index; } cases[] = {
      {"b", TExprOperand::kLocal, 1},     {"Position.X", TExprOperand::kEngine, 0},
      {"input3", TExprOperand::kInput, 3}, {"SCORE", TExprOperand::kTask, 0},
      {"(((c)))", TExprOperand::kLocal, 2},
  };
  for (const auto& c : cases) {
    CExpression e = Compile(c.text);
    ASSERT_EQ(e.operations.size(), 1u) << c.text;
    EXPECT_EQ(e.operations[0].kind, TExprOperation::kCopy);
    EXPECT_EQ(e.operations[0].operands[0].kind, c.kind) << c.text;
    if (c.kind != TExprOperand::kEngine) {
      EXPECT_EQ(e.operations[0].operands[0].index, c.index) << c.text;
    }
  }
}

// Max(1,2) has only constant arguments, yet it stays a kCall with two operands. So a registered
// function runs at every evaluation and its value is never substituted at compile time.
TEST_F(ExprTest, FunctionCallsAreNeverFolded) {
  CExpression e = Compile("Max(1,2)");
  ASSERT_EQ(e.operations.size(), 1u);
  EXPECT_EQ(e.operations[0].kind, TExprOperation::kCall);
  EXPECT_EQ(e.operations[0].function->name, "Max");
  EXPECT_EQ(e.operations[0].operandCount, 2);
  EXPECT_EQ(e.Evaluate(), 2.0f);
}

// The argument count is one more than the number of top-level commas, so an empty list or a
// trailing comma still yields an argument. Commas inside nested calls or brackets don't count.
// Eight arguments are accepted here; nine are refused in the error table below.
TEST_F(ExprTest, ArgumentListsAlwaysEndWithAnArgument) {
  const struct { const char* text; float count; } cases[] = {
      {"Count()", 1},     {"Count(a)", 1},          {"Count(a,)", 2},
      {"Count(,)", 2},    {"Count(Max(a,b),c)", 2}, {"Count([a],(b))", 2},
      {"Count(1,2,3,4,5,6,7,8)", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.count) << c.text;
  // A missing argument is 0.
  EXPECT_EQ(Eval("Max(a,)"), 7.0f);
  // With a=7 the previous line gives Max(7,0) = 7. Here Max(-7,0) = 0 shows that the empty slot
  // really holds 0 rather than being skipped.
  EXPECT_EQ(Eval("Max(neg(a),)"), 0.0f);
}

// Title is registered with a text value and kind 2, unlike the kind-1 numeric constants used
// elsewhere. Its row shows that such a constant is not accepted as an operand and fails in the
// lexer.
TEST_F(ExprTest, ThrownErrorsTable) {
  expr::RegisterConstant("Title", 2, 0.0f, "Hello");
  // Each row gives the thrown message and the single box report expected, or none. Lexer failures
  // throw the lex-error prefix followed by the original text. They report the offending token as
  // merged with spaces dropped, e.g. "a + sin x" reports "sinx" and "a = b" reports "=b". Parse
  // failures throw "Expression Error" with no report.
  const struct { const char* text; const char* error; const char* report; } cases[] = {
      {"", GBK_EMPTY_TEXT, nullptr},
      {"  // nothing", GBK_EMPTY_TEXT, nullptr},
      {" ;;", GBK_EMPTY_TEXT, nullptr},
      {"1e5", GBK_LEX_ERROR "1e5", "undefined token:1e5"},
      {"a + sin x", GBK_LEX_ERROR "a + sin x", "undefined token:sinx"},
      {"neg b", GBK_LEX_ERROR "neg b", "undefined token:negb"},
      {"$X + 1", GBK_LEX_ERROR "$X + 1", "undefined token:$X"},
      {"Title", GBK_LEX_ERROR "Title", "undefined token:Title"},
      {"a =< b", GBK_LEX_ERROR "a =< b", "undefined token:="},
      {"a\t+ b", GBK_LEX_ERROR "a\t+ b", "undefined token:\t"},
      {"a\tb", GBK_LEX_ERROR "a\tb", "undefined token:\tb"},
      {"a = b", GBK_LEX_ERROR "a = b", "undefined token:=b"},
      {"a, b", "Expression Error", nullptr},
      {"(a", "Expression Error", nullptr},
      {"f(x) g", GBK_LEX_ERROR "f(x) g", "undefined token:f"},
      {"Max(x) b", "Expression Error", nullptr},
      {"a (c)", "Expression Error", nullptr},
      {"Count((a,b))", "Expression Error", nullptr},
      {"Count(1,2,3,4,5,6,7,8,9)", "Too Many Function Arguments:\nCount(1,2,3,4,5,6,7,8,9)",
       nullptr},
  };
  for (const auto& c : cases) {
    // Cleared per case so the count checked below covers only this row's compile.
    Reports().clear();
    EXPECT_EQ(CompileError(c.text), c.error) << c.text;
    if (c.report) {
      ASSERT_EQ(Reports().size(), 1u) << c.text;
      EXPECT_EQ(Reports()[0], c.report) << c.text;
    } else {
      EXPECT_TRUE(Reports().empty()) << c.text;
    }
  }
}

// The limit counts operations: 128 a's joined by 127 '*' compile to exactly 127 operations, and
// two more push past the limit. A sum of 131 constant ones is refused with the same message,
// although a shorter constant sum folds to a single copy.
TEST_F(ExprTest, ExpressionsPastTheLimitsAreRefused) {
  std::string ok = "a";
  for (int i = 0; i < 127; ++i) ok += "*a";
  EXPECT_EQ(Compile(ok).operations.size(), 127u);
  std::string longer = ok;
  for (int i = 0; i < 2; ++i) longer += "*a";
  EXPECT_EQ(CompileError(longer), "Expression Too Long:\n" + longer);
  std::string constants = "1";
  for (int i = 0; i < 130; ++i) constants += "+1";
  EXPECT_EQ(CompileError(constants), "Expression Too Long:\n" + constants);
  // Brackets take no identifier: their nesting has a limit of its own, not the C++ stack.
  const struct { int depth; bool refused; } nests[] = {{255, false}, {256, true}, {100000, true}};
  // A depth of 255 compiles and 256 is refused. 100000 levels gets the same refusal as 256, from
  // the depth counter.
  for (const auto& n : nests) {
    std::string nested = std::string(n.depth, '(') + "a" + std::string(n.depth, ')');
    EXPECT_EQ(CompileError(nested), n.refused ? "Expression Too Long:\n" + nested : "(none)")
        << n.depth;
  }
}

// Single tokens that are no operand are reported; compilation goes on with 0.
TEST_F(ExprTest, ReportedOperandErrorsTable) {
  // Each row gives the box report, the value and how many operations remain. The number after '@'
  // is a token index: in "a + ," the comma is token 2. The bad token is replaced by 0, so "a + ,"
  // gives 7+0 and "2 * Max" gives 0, each keeping one operation. A bad token standing alone leaves
  // no operations and evaluates to 0. "b * (]" reports nothing and still evaluates to 0.
  const struct { const char* text; const char* report; float value; size_t ops; } cases[] = {
      {"Max", "Token 'Max' (@0) should be Number or Varieble", 0, 0},
      {"(", "Token '(' (@0) should be Number or Varieble", 0, 0},
      {"-", "Token '-' (@0) should be Number or Varieble", 0, 0},
      {"a + ,", "Token ',' (@2) should be Number or Varieble", 7, 1},
      {"b * (]", nullptr, 0, 1},
      {"a + Max", "Token 'Max' (@2) should be Number or Varieble", 7, 1},
      {"2 * Max", "Token 'Max' (@2) should be Number or Varieble", 0, 1},
  };
  for (const auto& c : cases) {
    Reports().clear();
    CExpression e = Compile(c.text);
    EXPECT_EQ(e.operations.size(), c.ops) << c.text;
    EXPECT_EQ(e.Evaluate(localValues), c.value) << c.text;
    if (c.report) {
      ASSERT_EQ(Reports().size(), 1u) << c.text;
      EXPECT_EQ(Reports()[0], c.report) << c.text;
    } else {
      EXPECT_TRUE(Reports().empty()) << c.text;
    }
  }
}

// Assigning a compiled expression copies all it needs. The copy still evaluates after the original
// leaves scope: 7*2 + 5 - Max(3,1) = 16.
TEST_F(ExprTest, CompiledExpressionIsAValue) {
  CExpression copy;
  {
    CExpression original = Compile("a * 2 + Position.X - Max(b, 1)");
    copy = original;
  }
  EXPECT_EQ(copy.Evaluate(localValues), 7.0f * 2 + 5 - 3);
}

}  // namespace
