// Lines, line ends and bytes survive a read and a write unchanged.
#include <gtest/gtest.h>

#include "line_file.h"

namespace {

TEST(LineFile, SplitKeepsEveryByte) {
  struct Case {
    std::string data;
    std::vector<std::pair<std::string, std::string>> lines;  // text, end
  };
  const Case cases[] = {
      {"", {}},
      {"a", {{"a", ""}}},
      {"a\n", {{"a", "\n"}}},
      {"a\r\nb\n", {{"a", "\r\n"}, {"b", "\n"}}},
      {"a\nb", {{"a", "\n"}, {"b", ""}}},
      {"\n\n", {{"", "\n"}, {"", "\n"}}},
      {"a\r", {{"a\r", ""}}},  // a lone CR is part of the text
      {"a\r\r\n", {{"a\r", "\r\n"}}},
      {std::string("\xce\xc4\0z\n", 5), {{std::string("\xce\xc4\0z", 4), "\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    LineFile f = SplitLines(c.data);
    ASSERT_EQ(f.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(f.lines[i].text, c.lines[i].first);
      EXPECT_EQ(f.lines[i].end, c.lines[i].second);
    }
    EXPECT_EQ(JoinLines(f), c.data);
  }
}

}  // namespace
