// The split-operator scan is the grammar: these groupings are what scripts rely on.
#include <cmath>
#include "expr_fixture.h"
#include "support/case_name.h"

namespace {

// Locals: a=7 b=3 c=2 d=5 e=0 x=1.5 y=-2 z=0.
struct Grouping {
  const char* text;
  float value;
  const char* why;
};

// Each row holds an expression over the fixture's locals, its expected value and the grouping that
// gives it. The scan splits a range at its loosest operator, and among equal operators at the
// second one: "a - b - c - d" is (7-3)-(2-5) = 7. A tighter operator in between ends the scan, so
// "a - b * c + d" is 7-(6+5) = -4. A leading '-' takes 0 on its left, so "a * -b" is (7*0)-3.
const Grouping kGroupings[] = {
    {"x * 2 + y", 1, "ordinary"},
    {"a - b - c", 2, "(a-b)-c"},
    {"a - b - c - d", 7, "(a-b)-(c-d): the second equal operator splits"},
    {"a + b - c - d", 13, "(a+b)-(c-d)"},
    {"a + b - c + d", 3, "(a+b)-(c+d)"},
    {"a - b + c", 6, "(a-b)+c"},
    {"a - b * c + d", -4, "a-(b*c+d): a tighter operator ends the scan"},
    {"a * b + c * d - e", 31, "a*b+(c*d-e)"},
    {"a / b / c / d", 7.0f / 3 / (2.0f / 5), "(a/b)/(c/d)"},
    {"a * -b", -3, "(a*0)-b"},
    {"a * neg(b)", -21, "the way to write a*-b"},
    {"a * (-b)", -21, "the other way"},
    {"-a", -7, "0-a"},
    {"a + !z", 1, "a prefix operator ignores its left side"},
    {"!a == b", 1, "!(a==b)"},
    {"z & !z", 1, "!z: '!' has the precedence of '&'"},
    {"!a & b", 0, "(!a)&b"},
    {"a & (!z)", 1, "a and not z"},
    {"sin(z) + 1", 1, "(sin z)+1"},
    {"cos(z) * 2", 2, "(cos z)*2"},
    {"abs(neg(a)) * 2", 14, "(abs(neg a))*2"},
    {"a + sqrt(c + 2) * 2", 11, "a+(sqrt(c+2)*2)"},
    {"[a + b] * c", 20, "square brackets group"},
    {"(a + b] * c", 20, "bracket shapes count alike"},
    {"a +", 7, "a+0"},
    {"a $", 7, "trailing symbol text is dropped"},
    {"A==B", 0, "case-insensitive names"},
    {"a == A", 1, "same variable"},
    {"a < = b", 0, "a space ends nothing"},
    {"b <= a", 1, ""},
    {"a <> b", 1, ""},
    {"a >= a", 1, ""},
    {"a > b & b > c", 1, "(a>b)&(b>c)"},
    {"a > b + c", 1, "a>(b+c)"},
    {"a + b > c * d", 0, "(a+b)>(c*d)"},
    {"z | y", 1, ""},
    {"z | z", 0, ""},
    {"x ^ c", 2.25f, ""},
    {"1 2 + a", 19, "'1 2' is 12"},
    {".5 + a", 7.5f, ""},
    {". + a", 7, ". is 0"},
    {"3. * a", 21, ""},
    {"3 // comment", 3, ""},
    {"x;", 1.5f, ""},
    {"Max(a, b) - Max(c, d)", 2, ""},
    {"Max(a - b - c - d, 1)", 7, "arguments group like any range"},
    {"Position.X * 2", 10, "engine variable"},
    {"score + 1", 43, "task variable"},
    {"Unit.Speed + a", 7.5f, "engine getter"},
    {"input0 - input1", 0, "global inputs"},
    {"(input0 > Unit.Speed) & input5", 1, ""},
    {"abs(input2 * neg(Unit.Speed))", 493827168, ""},
    {"t + 1", 1, "a text local reads 0"},
    {"e / e <> e / e", 1, "NaN <> NaN"},
    {"e / e == e / e", 0, "NaN == NaN"},
};

class ExprGrouping : public ExprTest, public ::testing::WithParamInterface<Grouping> {};

// Both evaluation paths must give the row's value, and no row may report.
TEST_P(ExprGrouping, EvaluatesAsTheScanGroups) {
  const Grouping& g = GetParam();
  CExpression e = Compile(g.text);
  EXPECT_FLOAT_EQ(e.Evaluate(localValues, {}, taskValues), g.value) << g.text << "  " << g.why;
  EXPECT_FLOAT_EQ(e.EvaluateGeneric(TExprContext{localValues, {}, taskValues}), g.value)
      << g.text;
  EXPECT_TRUE(Reports().empty()) << g.text;
}

// Each instance is named after its expression text.
INSTANTIATE_TEST_SUITE_P(Table, ExprGrouping, ::testing::ValuesIn(kGroupings),
                         test_support::NameByText<&Grouping::text>{});

// Division by zero and the root of a negative give IEEE infinity and NaN without reports. Infinity
// compares greater than 1.
TEST_F(ExprTest, DivisionByZeroFollowsIeee) {
  EXPECT_TRUE(std::isinf(Eval("a / z")));
  EXPECT_TRUE(std::isnan(Eval("sqrt(y)")));
  EXPECT_EQ(Eval("(a / z) > 1"), 1.0f);
}

TEST_F(ExprTest, NumericConstantsStandForNumbers) {
  expr::RegisterConstant("Difficulty", 1, 2.0f, "2");
  expr::RegisterConstant("Deadzone", 1, 0.25f, "0.25");
  expr::RegisterConstant("Low", 1, -3.0f, "-3");
  EXPECT_EQ(Eval("DIFFICULTY * 3 + deadzone"), 6.25f);
  EXPECT_EQ(Eval("a - Low"), 10.0f);
  CExpression e = Compile("Difficulty");
  EXPECT_EQ(e.operations[0].operands[0].kind, TExprOperand::kConstant);
}

}  // namespace
