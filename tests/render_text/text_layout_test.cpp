/*
 * Checks LayoutText and MeasureTextHeight against FakeMetrics, whose sizes are implied by the
 * expected numbers: 10 pixels per ASCII character, 20 per Chinese character and 16 per line. The
 * layout reports each character through GlyphSink::Place with its pen x and line top, and Collect
 * records these calls. Lines() groups the characters by their line top. The tests cover breaking
 * between words and between Chinese characters, alignment of the block and of each line, the
 * rectangle returned when no sink is given, and single-line mode.
 */
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_metrics.h"

namespace {

// GBK: 中文你好
const char kChinese[] = "\xD6\xD0\xCE\xC4\xC4\xE3\xBA\xC3";

struct Placed {
  char32_t cp;
  int x, y;
};

class Collect : public GlyphSink {
 public:
  void Place(char32_t cp, int penX, int lineTop) override { placed.push_back({cp, penX, lineTop}); }
  // The characters of each line, top to bottom.
  std::vector<std::u32string> Lines() const {
    // std::map orders entries by line top, so Lines() returns lines top to bottom whatever order
    // they were placed in. Characters within one line keep their placement order.
    std::map<int, std::u32string> byTop;
    for (const Placed& p : placed) byTop[p.y] += p.cp;
    std::vector<std::u32string> out;
    for (auto& [top, s] : byTop) out.push_back(s);
    return out;
  }
  std::vector<Placed> placed;
};

}  // namespace

TEST(TextLayout, WrapsBetweenWordsAndAroundChineseCharacters) {
  struct Case {
    const char* text;
    int width;
    unsigned format;
    std::vector<std::u32string> lines;
  };
  const std::string mixed = std::string("ab") + "\xD6\xD0\xCE\xC4";
  // With 10-pixel characters, "hello world" is exactly 110 wide, so it fits at 110 but not at 60.
  // A word wider than the width is split by character, three per line at 35. Width 0 still places
  // one character per line. Without kTextWordBreak, only newlines break a line.
  const Case cases[] = {
      {"hello world", 200, kTextWordBreak, {U"hello world"}},
      {"hello world", 110, kTextWordBreak, {U"hello world"}},
      {"hello world", 60, kTextWordBreak, {U"hello", U"world"}},
      {"one  two", 45, kTextWordBreak, {U"one", U"two"}},
      {"abcdefghij", 35, kTextWordBreak, {U"abc", U"def", U"ghi", U"j"}},
      {"ab", 0, kTextWordBreak, {U"a", U"b"}},
      {kChinese, 45, kTextWordBreak, {U"中文", U"你好"}},
      {mixed.c_str(), 35, kTextWordBreak, {U"ab", U"中", U"文"}},
      {"hello world", 60, 0, {U"hello world"}},
      {"a\nb", 100, 0, {U"a", U"b"}},
      {"a\r\nb", 100, kTextWordBreak, {U"a", U"b"}},
      {"a b\nc", 15, kTextWordBreak, {U"a", U"b", U"c"}},
  };
  for (const Case& c : cases) {
    FakeMetrics m;
    Collect sink;
    // A height of 500 is enough that no case is limited vertically.
    LayoutText(m, c.text, TextRect{0, 0, c.width, 500}, c.format, &sink);
    EXPECT_EQ(sink.Lines(), c.lines) << c.text << " in " << c.width;
  }
}

TEST(TextLayout, AlignsTheBlockInsideTheRectangle) {
  struct Case {
    const char* text;
    unsigned format;
    int x, y;  // of the first character
  };
  // The rectangle runs from 100,50 to 300,150. Centring "abc" gives 100 + (200 - 30) / 2 = 185,
  // and right alignment gives 300 - 30 = 270. Vertical centring gives 50 + (100 - 16) / 2 = 92,
  // and bottom alignment gives 150 - 16 = 134. Two lines at the bottom start at 150 - 32 = 118.
  const Case cases[] = {
      {"abc", kTextLeft | kTextTop, 100, 50},
      {"abc", kTextCenter, 185, 50},
      {"abc", kTextRight, 270, 50},
      {"abc", kTextVCenter, 100, 92},
      {"abc", kTextBottom, 100, 134},
      {"abc", kTextRight | kTextBottom, 270, 134},
      {"a\nb", kTextBottom, 100, 118},
      {"a\nb", kTextVCenter | kTextCenter, 195, 84},
  };
  for (const Case& c : cases) {
    FakeMetrics m;
    Collect sink;
    // kTextWordBreak is added to every case, so the alignment flags are checked with wrapping
    // switched on.
    LayoutText(m, c.text, TextRect{100, 50, 300, 150}, c.format | kTextWordBreak, &sink);
    ASSERT_FALSE(sink.placed.empty());
    EXPECT_EQ(sink.placed[0].x, c.x) << c.text << " format " << c.format;
    EXPECT_EQ(sink.placed[0].y, c.y) << c.text << " format " << c.format;
  }
}

TEST(TextLayout, EachLineIsAlignedByItsOwnWidth) {
  FakeMetrics m;
  Collect sink;
  // Right-aligned in a width of 100, "abcd" starts at 100 - 40 = 60 and "ab" at 100 - 20 = 80, one
  // 16-pixel line lower. The newline places no glyph, so there are six characters.
  LayoutText(m, "abcd\nab", TextRect{0, 0, 100, 100}, kTextRight, &sink);
  ASSERT_EQ(sink.placed.size(), 6u);
  EXPECT_EQ(sink.placed[0].x, 60);
  EXPECT_EQ(sink.placed[4].x, 80);
  EXPECT_EQ(sink.placed[4].y, 16);
}

TEST(TextLayout, ComputedRectangleHoldsTheLines) {
  FakeMetrics m;
  // A null sink only measures. The returned rectangle keeps its left and top. Its bottom comes
  // from two 16-pixel lines (20 + 32 = 52), and its right from the widest line, "hello" at 50
  // pixels (10 + 50 = 60).
  const TextRect r = LayoutText(m, "hello world", TextRect{10, 20, 70, 500}, kTextWordBreak, nullptr);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 52);
  EXPECT_EQ(r.right, 60);
}

TEST(TextLayout, MeasuredHeightGrowsWithWrapping) {
  FakeMetrics m;
  EXPECT_EQ(MeasureTextHeight(m, "", 100), 0);
  EXPECT_EQ(MeasureTextHeight(m, "hello world", 200), 16);
  EXPECT_EQ(MeasureTextHeight(m, "hello world", 60), 32);
  // A trailing newline still opens a second, empty line, so the height is 32.
  EXPECT_EQ(MeasureTextHeight(m, "a\n", 200), 32);
  int previous = 0;
  // Narrowing the width from 400 to 0 in steps of 5 must never lower the height. At width 0 the 35
  // letters of the sentence (43 characters less 8 spaces) sit on 35 lines.
  for (int width = 400; width >= 0; width -= 5) {
    const int h = MeasureTextHeight(m, "the quick brown fox jumps over the lazy dog", width);
    EXPECT_GE(h, previous) << width;
    previous = h;
  }
  EXPECT_EQ(previous, 16 * 35);  // one character a line, spaces swallowed
}

TEST(TextLayout, SingleLineIgnoresBreaks) {
  FakeMetrics m;
  Collect sink;
  // Without kTextSingleLine, both the width of 10 and the newline would break the line.
  LayoutText(m, "a\nb c", TextRect{0, 0, 10, 100}, kTextSingleLine | kTextWordBreak, &sink);
  EXPECT_EQ(sink.Lines().size(), 1u);
}
