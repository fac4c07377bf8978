// Trimming, the lexer's state machine and the word tests.
#include "expr_fixture.h"

#include <bit>
#include <cstdint>

namespace {

// Tokens as "text/kind" separated by spaces.
std::string Show(const std::vector<TExprToken>& tokens) {
  std::string out;
  for (const TExprToken& t : tokens) {
    if (!out.empty()) out += ' ';
    out += t.text + "/" + std::to_string(t.kind);
  }
  return out;
}

// Trimming drops leading whitespace, everything from "//" on, and trailing semicolons and
// whitespace. In "a; // b" the comment goes first, then the semicolon. Two slashes split by a
// space are no comment.
TEST(ExprTrim, CutsSpacesCommentsAndSemicolons) {
  const struct { const char* in; const char* out; } cases[] = {
      {"  \t x + 1", "x + 1"},
      {"3 // comment", "3"},
      {"x;", "x"},
      {"x ;; \t;", "x"},
      {"// all comment", ""},
      {"   ", ""},
      {"a; // b", "a"},
      {"a/ /b", "a/ /b"},
      {"f(x) // ; ", "f(x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(expr::TrimExpressionText(c.in), c.out) << c.in;
}

// The empty text, "-" and "." count as numbers and read 0. Exponents, a plus sign, a second minus
// and a second dot are refused.
TEST(ExprNumberText, OptionalMinusDigitsAndOneDot) {
  const struct { const char* text; bool number; float value; } cases[] = {
      {"3", true, 3},     {"3.", true, 3},     {".5", true, 0.5f}, {".", true, 0},
      {"-2.5", true, -2.5f}, {"", true, 0},   {"-", true, 0},     {"1e5", false, 0},
      {"3d", false, 0},   {"1.2.3", false, 0}, {"--1", false, 0},  {"+1", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expr::IsNumberText(c.text), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(expr::NumberFromText(c.text), c.value) << c.text;
    }
  }
}

// Number texts round once to double, then to float, the same on every system: long
// digit strings, halfway cases and the edges of the float range.
TEST(ExprNumberText, RoundsLikeTheCLibraryEverywhere) {
  // Expected values are IEEE float bit patterns. In the long row the exact value lies just above
  // halfway between 1 and the next float. Rounded to double first, it becomes exactly 1 + 2^-24,
  // and that then rounds to even, giving 1.
  const struct { const char* text; std::uint32_t bits; } cases[] = {
      {"0.1", 0x3dcccccd},
      {"16777217", 0x4b800000},                                 // halfway: to even
      {"16777219", 0x4b800002},
      {"1.00000005960464477539062500000000001", 0x3f800000},    // to the double 1 + 2^-24, then to even
      {"1.0000000596046448", 0x3f800000},                       // halfway: to even
      {"1.0000000596046449", 0x3f800001},
      {"340282356779733661637539395458142568448", 0x7f800000},  // rounds past the largest float
      {"340282346638528859811704183484516925440", 0x7f7fffff},
      {"0.0000000000000000000000000000000000000000000014", 0x00000001},
      {"0.0000000000000000000000000000000000000000000007", 0x00000000},
      {"123456789012345678901234567890", 0x6fc77488},
      {"-0", 0x80000000},
  };
  for (const auto& c : cases) EXPECT_EQ(std::bit_cast<std::uint32_t>(expr::NumberFromText(c.text)), c.bits) << c.text;
}

// Kinds: 0 number, 2 operator, 4 open, 5 close, 6 word, 7 comma.
TEST(ExprLex, StateMachineTable) {
  // Spaces inside words and numbers are dropped, so "a b" is one word "ab" and "1 2" is 12; a
  // space between '<' and '=' still gives "<=". "=<", "&&" and "-" after "==" split into single
  // operators. A leading '$' or '#' starts a word, but '$' before a bracket and a trailing '$'
  // vanish. A tab is no space and joins the next word.
  const struct { const char* in; const char* tokens; } cases[] = {
      {"a b", "ab/6"},
      {"1 2", "12/6"},
      {"a < = b", "a/6 <=/2 b/6"},
      {"x*2+y", "x/6 */2 2/6 +/2 y/6"},
      {"a<>b", "a/6 <>/2 b/6"},
      {"a==-b", "a/6 ==/2 -/2 b/6"},
      {"!a", "!/2 a/6"},
      {"$x", "$x/6"},
      {"#a+1", "#a/6 +/2 1/6"},
      {"a $", "a/6"},
      {"$(a)", "(/4 a/6 )/5"},
      {"-(a)", "-/2 (/4 a/6 )/5"},
      {"f(a,b)", "f/6 (/4 a/6 ,/7 b/6 )/5"},
      {"[a]", "[/4 a/6 ]/5"},
      {"a +", "a/6 +/2"},
      {"a =< b", "a/6 =/2 </2 b/6"},
      {"a&&b", "a/6 &/2 &/2 b/6"},
      {"a\tb", "a/6 \tb/6"},
      {"sin(x)", "sin/6 (/4 x/6 )/5"},
      {"=5", "=5/6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(expr::Lex(c.in)), c.tokens) << c.in;
}

// The first table that matches decides the kind. "NEG" is taken as an operator, and "input" alone
// counts as a variable. Matching ignores case and keeps the word's spelling. A numeric constant
// becomes a number token carrying its text, "2".
TEST_F(ExprTest, ClassifyTakesTheFirstMatchingTable) {
  expr::RegisterConstant("Difficulty", 1, 2.0f, "2");
  // Kinds: 0 number, 1 variable, 2 operator, 3 function.
  const struct { const char* word; int kind; const char* text; } cases[] = {
      {"NEG", 2, "NEG"},          {"position.x", 1, "position.x"}, {"Result31", 1, "Result31"},
      {"A", 1, "A"},              {"Input7", 1, "Input7"},         {"input", 1, "input"},
      {"max", 3, "max"},          {"SCORE", 1, "SCORE"},           {"3.25", 0, "3.25"},
      {"difficulty", 0, "2"},
  };
  for (const auto& c : cases) {
    std::vector<TExprToken> tokens{{c.word, TExprToken::kWord}};
    ASSERT_TRUE(expr::Classify(tokens, locals)) << c.word;
    EXPECT_EQ(tokens[0].kind, c.kind) << c.word;
    EXPECT_EQ(tokens[0].text, c.text) << c.word;
  }
  EXPECT_TRUE(Reports().empty());
}

// The digits after "input" are read, ignoring case, and no digits means 0. A dot ends the digits
// ("Input3.7" is 3), and "-0" reads 0. Any other trailing text or prefix, and "-2", gives -1. Too
// many digits saturate at the largest int.
TEST(ExprInputIndex, NameTable) {
  const struct { const char* name; int index; } cases[] = {
      {"input0", 0}, {"INPUT12", 12}, {"input", 0},   {"Input3.7", 3}, {"input-0", 0},
      {"input-2", -1}, {"inputs", -1}, {"inpu", -1},  {"input1x", -1}, {"myinput1", -1},
      {"input99999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(expr::InputVariableIndex(c.name), c.index) << c.name;
}

}  // namespace
