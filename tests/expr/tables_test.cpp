// Registration rules shared by every name table: first wins, empty names refused.
#include "expr_fixture.h"

namespace {

// One and Two return different constants, so each check can tell which of two registrations a
// lookup returned.
float One(const float*, int) { return 1; }
float Two(const float*, int) { return 2; }

// Names match without regard to case, so "Random", "RANDOM" and "random" are one entry. A later
// registration under a name already held is dropped, and the first function and its spelling stay.
TEST_F(ExprTest, FirstRegistrationWins) {
  expr::RegisterFunction("Random", One);
  expr::RegisterFunction("RANDOM", Two);
  EXPECT_EQ(expr::FindFunction("random")->function, One);
  EXPECT_EQ(expr::FindFunction("random")->name, "Random");
  // random(0) reaches One, the first registration, so it evaluates to 1 and not 2.
  EXPECT_EQ(Eval("random(0)"), 1.0f);

  float first = 1, second = 2;
  expr::RegisterVariable("Speed", TVarBinding::Direct("Speed", &first));
  expr::RegisterVariable("speed", TVarBinding::Direct("speed", &second));
  // SPEED resolves to the binding of first, value 1, because the binding of second under "speed"
  // never landed.
  EXPECT_EQ(Eval("SPEED"), 1.0f);

  expr::RegisterConstant("Difficulty", 1, 2, "2");
  expr::RegisterConstant("difficulty", 1, 3, "3");
  // The second registration would have given 3. Reading 2 shows that the first one was kept.
  EXPECT_EQ(expr::FindConstant("DIFFICULTY")->number, 2.0f);

  // "-" is registered as subtraction first; negation under that name never lands.
  EXPECT_EQ(expr::GetOperator("-")->form, 3);
  // A unary "+" (form 1) finds the binary "+" (form 3) already in the table and is dropped in the
  // same way.
  expr::RegisterOperator({"+", 1, 0, nullptr});
  EXPECT_EQ(expr::GetOperator("+")->form, 3);
  // Duplicates are dropped without any report. Empty names, in the next test, do produce reports.
  EXPECT_TRUE(Reports().empty());
}

// Each table reports its own message for an empty name, in call order, and stores nothing, so
// looking up "" finds no entry afterwards.
TEST_F(ExprTest, EmptyNamesAreRefused) {
  expr::RegisterVariable("", TVarBinding::Direct("", &engineValue));
  expr::RegisterFunction("", One);
  expr::RegisterConstant("", 1, 1, "1");
  expr::RegisterOperator({"", 3, 1, nullptr});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"VarName" GBK_NOT_EMPTY, "FuncName" GBK_NOT_EMPTY,
                                                 "ConstName" GBK_NOT_EMPTY,
                                                 "OprName" GBK_NOT_EMPTY}));
  EXPECT_EQ(expr::FindVariable(""), nullptr);
  EXPECT_FALSE(expr::IsFunction(""));
  EXPECT_EQ(expr::FindConstant(""), nullptr);
}

TEST_F(ExprTest, StandardOperatorTable) {
  // Among the binary operators, precedence runs from 1 for * / ^ through 2 for + -, 3 for the
  // comparisons and 4 for & |. The unary "!" has 4, and the word operators have 0.
  const struct { const char* name; int form, precedence; } ops[] = {
      {"+", 3, 2},   {"-", 3, 2},   {"*", 3, 1},    {"/", 3, 1},   {"^", 3, 1},
      {"==", 3, 3},  {"<>", 3, 3},  {"<", 3, 3},    {">", 3, 3},   {"<=", 3, 3},
      {">=", 3, 3},  {"&", 3, 4},   {"|", 3, 4},    {"!", 1, 4},   {"NEG", 1, 0},
      {"abs", 1, 0}, {"Sin", 1, 0}, {"cos", 1, 0},  {"tan", 1, 0}, {"sqrt", 1, 0},
  };
  for (const auto& o : ops) {
    const TExprOperator* op = expr::GetOperator(o.name);
    ASSERT_NE(op, nullptr) << o.name;
    EXPECT_EQ(op->form, o.form) << o.name;
    EXPECT_EQ(op->precedence, o.precedence) << o.name;
  }
  // These look-alikes are not registered: equality is spelled "==" and inequality "<>".
  for (const char* absent : {"=", "%", "&&", "||", "mod"}) EXPECT_FALSE(expr::IsOperator(absent));
}

TEST_F(ExprTest, AnOperatorRegisteredLaterIsUsable) {
  // With precedence 1, min sits with * and /, so it is applied before the + of precedence 2.
  expr::RegisterOperator({"min", 3, 1, [](float a, float b) { return a < b ? a : b; }});
  // A word operator needs a symbol or bracket on each side: spaces join words.
  EXPECT_EQ(Eval("(a)min(b) + 1"), 4.0f);
}

}  // namespace
