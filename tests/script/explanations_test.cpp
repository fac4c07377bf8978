// The one table of message explanations: read from its text, compiled in, and matched
// against the engine's GBK texts with "…" standing for a value.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "script/explanations.h"

namespace {

using script::ExplainMessage;
using script::MessageExplanation;

TEST(Explanations, TheTableTextSkipsCommentsAndLinesWithoutTwoTabs) {
  const auto rows = script::ParseExplanations(
      "# comment\tnot\ta row\n\nA\tmeaning a\tcause a\r\nno tabs\nB\tonly one tab\nC\tm\tc\twith a tab\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].message, "A");
  EXPECT_EQ(rows[0].meaning, "meaning a");
  EXPECT_EQ(rows[0].cause, "cause a");
  EXPECT_EQ(rows[1].cause, "c\twith a tab");
}

TEST(Explanations, EngineTextsFindTheirMostSpecificEntry) {
  struct Case {
    std::string text;     // as the engine sends it (GBK)
    const char* message;  // the entry found, "" for none
  } cases[] = {
      {"undefined token:speed", "undefined token:\xE2\x80\xA6"},
      {"Var Func Not Defined", "Var Func Not Defined"},
      {"Var Func Not Defined:(read-only var):Unit.ID", "Var Func Not Defined:(read-only var):\xE2\x80\xA6"},
      {"Goto Label: away is not Defined", "Goto Label: \xE2\x80\xA6 is not Defined"},
      {"x(1,2 : Bracket Mismatch", "\xE2\x80\xA6 : Bracket Mismatch"},
      {platform::Utf8ToGbk("表达式词法分析出错:\nn + 1"), "表达式词法分析出错: \xE2\x80\xA6"},
      {"so undefined token:speed", ""},  // the message's start is fixed
      {"nothing like any message", ""},
  };
  for (const Case& c : cases) {
    const MessageExplanation* e = ExplainMessage(c.text);
    EXPECT_EQ(e ? e->message : "", c.message) << c.text;
  }
}

// Every entry finds itself once its values are filled in, so no entry is shadowed and
// the compiled table is the whole file.
TEST(Explanations, EveryEntryFindsItself) {
  ASSERT_GT(script::MessageExplanations().size(), 50u);
  for (const MessageExplanation& e : script::MessageExplanations()) {
    std::string filled;
    for (std::size_t i = 0; i < e.message.size();) {
      if (e.message.compare(i, 3, "\xE2\x80\xA6") == 0) {
        filled += "7";
        i += 3;
      } else {
        filled += e.message[i++];
      }
    }
    const MessageExplanation* found = ExplainMessage(platform::Utf8ToGbk(filled));
    ASSERT_NE(found, nullptr) << e.message;
    EXPECT_EQ(found->message, e.message);
  }
}

}  // namespace
