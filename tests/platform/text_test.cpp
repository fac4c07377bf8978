#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

TEST(Text, GbkAndUtf8RoundTrip) {
  struct Case { const char* utf8; const char* gbk; } cases[] = {
      {"abc", "abc"},
      {"\xE6\x96\x87\xE4\xBB\xB6\xE8\xAF\xBB\xE5\x8F\x96\xE5\xA4\xB1\xE8\xB4\xA5:",
       "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:"},  // 文件读取失败:
      {"\xE5\xAE\x8B\xE4\xBD\x93", "\xCB\xCE\xCC\xE5"},       // 宋体
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk);
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8);
  }
}

TEST(Text, BrokenInputDoesNotLoseTheRest) {
  // A lone lead byte in the middle becomes '?', the text around it survives.
  EXPECT_EQ(platform::GbkToUtf8("a\x81 b"), "a? b");
  EXPECT_EQ(platform::GbkToUtf8("end\xCE"), "end?");
  // A character GBK lacks.
  EXPECT_EQ(platform::Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");
}

}  // namespace
