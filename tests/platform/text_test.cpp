#include <gtest/gtest.h>

#include <string>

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

// Every system gives these bytes: read as GB18030 (four-byte codes and the characters
// GB18030 moved out of GBK's private use area included), written as GBK, one '?' for
// each byte that starts no character and for each character GBK lacks.
TEST(Text, EverySystemConvertsAlike) {
  struct Case { std::string in, out; };
  const Case reading[] = {
      {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},         // 中文
      {"\x81" "0" "\x81" "0", "\xC2\x80"},                      // the first four-byte code, U+0080
      {"\x81" "5" "\xF4" "7", "\xEE\x9F\x87"},                  // U+E7C7, four bytes
      {"\x84" "1" "\xA4" "9", "\xEF\xBF\xBF"},                  // U+FFFF
      {"\x90" "0" "\x81" "0", "\xF0\x90\x80\x80"},              // U+10000
      {"\x94" "9" "\xDA" "3", "\xF0\x9F\x92\xA9"},              // U+1F4A9
      {"\xE3" "2" "\x9A" "5", "\xF4\x8F\xBF\xBF"},              // U+10FFFF, the last
      {"\xA2\xE3", "\xE2\x82\xAC"},                             // the euro sign
      {"\xA6\xD9", "\xEF\xB8\x90"},                             // U+FE10, not private use
      {"\xA8\xBC\xA8\xBF", "\xE1\xB8\xBF\xC7\xB9"},             // U+1E3F U+01F9
      {"\xFE" "P", "\xE2\xBA\x81"},                             // U+2E81
      {"\xFE" "Q", "\xF0\xA0\x82\x87"},                         // U+20087, two bytes
      {"\xAA\xA1", "\xEE\x80\x80"},                             // user-defined: private use
      {"a\x80" "b", "a?b"},
      {"a\xFF" "b", "a?b"},
      {"a\x81", "a?"},
      {"\x81 z", "? z"},
      {"\x81\x7F", "?\x7F"},
      {"\x81" "0", "?0"},                                       // four-byte codes cut short
      {"\x81" "0" "\x81", "?0?"},
      {"\x81" "0" "\x81 ", "?0? "},
      {"\x84" "1" "\xA5" "0", "?1?0"},                          // past the plane's codes
      {"\xE3" "2" "\x9A" "6", "?2?6"},                          // past U+10FFFF
      {"\xFE" "9" "\xFE" "9", "?9?9"},
  };
  for (const Case& c : reading) EXPECT_EQ(platform::GbkToUtf8(c.in), c.out) << c.in;
  const Case writing[] = {
      {"\xE4\xB8\xAD", "\xD6\xD0"},       // 中
      {"\xE3\x80\x80", "\xA1\xA1"},       // the ideographic space
      {"\xE2\x82\xAC", "\x80"},           // the euro sign: one byte in GBK
      {"\xC7\xB9", "?"},                  // U+01F9: GB18030 only
      {"\xEF\xB8\x90", "?"},              // U+FE10: GB18030 only
      {"\xC2\xA9", "?"},                  // ©: no stand-in
      {"\xEE\x80\x80", "?"},              // private use
      {"\xEF\xA3\xB5", "?"},
      {"\xF0\x9F\x98\x80", "?"},          // beyond the plane
      {"\xF0\xA0\x82\x87", "?"},
      {"\xC2\x80", "?"},
      {"\x80", "?"},                      // bytes that start no character
      {"\xE4\xBD", "??"},
      {"\xE4\xBD" "z", "??z"},
      {"\xC0\xAF", "??"},                 // overlong
      {"\xED\xA0\x80", "???"},            // a surrogate
      {"\xF4\x90\x80\x80", "????"},       // past U+10FFFF
  };
  for (const Case& c : writing) EXPECT_EQ(platform::Utf8ToGbk(c.in), c.out) << c.in;
}

}  // namespace
