// The text box: pixel rectangle from screen edges, bottom-up layout, ageing, and the
// lines dropped once they rise past the top edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenefx/text_box.h"

namespace {

// Every line is lineHeight pixels high; draws are recorded.
class FakePainter final : public TextBoxPainter {
 public:
  explicit FakePainter(int lineHeight) : height_(lineHeight) {}
  int Measure(std::string_view text, int) override { return text.empty() ? 0 : height_; }
  // Records text, top, bottom and colour of each draw so tests can check the layout.
  void Draw(std::string_view text, const TextRect& rect, std::uint32_t argb) override {
    drawn.push_back({std::string(text), rect.top, rect.bottom, argb});
  }
  struct Drawn {
    std::string text;
    int top, bottom;
    std::uint32_t argb;
  };
  std::vector<Drawn> drawn;

 private:
  int height_;
};

// Create maps 640 x 480 virtual coordinates onto the given back buffer and truncates, e.g. 320 *
// 1024 / 640 = 512 and 240 * 768 / 480 = 384; the life of 99.9 becomes 99.
TEST(TextBox, EdgesScaleFromTheVirtualScreen) {
  struct Case {
    float left, top, right, bottom;
    int width, height;
    TextRect rect;
  };
  const Case cases[] = {
      {0, 0, 320, 240, 1024, 768, {0, 0, 512, 384}},
      {10, 20, 630, 470, 640, 480, {10, 20, 630, 470}},
      {1, 1, 639, 479, 800, 600, {1, 1, 798, 598}},  // truncated: 1.25 -> 1, 798.75 -> 798
  };
  for (const Case& c : cases) {
    CTextBox box;
    box.Create(nullptr, c.left, c.top, c.right, c.bottom, 99.9f, c.width, c.height);
    EXPECT_EQ(box.rect.left, c.rect.left);
    EXPECT_EQ(box.rect.top, c.rect.top);
    EXPECT_EQ(box.rect.right, c.rect.right);
    EXPECT_EQ(box.rect.bottom, c.rect.bottom);
    EXPECT_EQ(box.life, 99);
  }
}

// 100 pixels of 20-pixel lines hold five; a sixth line stays until the next Draw drops the oldest.
// Bottoms then run 200, 180, 160, 140, 120 from newest to oldest.
TEST(TextBox, AHundredPixelBoxKeepsFiveTwentyPixelLines) {
  CTextBox box;
  box.rect = {0, 100, 200, 200};
  box.life = 1000;
  for (const char* t : {"1", "2", "3", "4", "5"}) box.Add(t, {1, 1, 1, 1});
  FakePainter painter(20);
  box.Draw(painter);
  EXPECT_EQ(box.lines.size(), 5u);
  box.Add("6", {1, 0, 0, 1});
  EXPECT_EQ(box.lines.size(), 6u);  // until the next draw
  painter.drawn.clear();
  box.Draw(painter);
  ASSERT_EQ(box.lines.size(), 5u);
  EXPECT_EQ(box.lines.back().text, "2");  // the oldest went
  ASSERT_EQ(painter.drawn.size(), 5u);
  EXPECT_EQ(painter.drawn[0].text, "6");  // the newest at the bottom
  EXPECT_EQ(painter.drawn[0].bottom, 200);
  EXPECT_EQ(painter.drawn[0].argb, 0xFFFF0000u);
  EXPECT_EQ(painter.drawn[4].bottom, 120);
}

// Two 20-pixel lines fill only 40 of the 100 rows, so the block starts at the top edge 100.
TEST(TextBox, AShortBlockSitsAtTheTopNewestBelow) {
  CTextBox box;
  box.rect = {0, 100, 200, 200};
  box.life = 1000;
  box.Add("older", {1, 1, 1, 1});
  box.Add("newer", {1, 1, 1, 1});
  FakePainter painter(20);
  box.Draw(painter);
  ASSERT_EQ(painter.drawn.size(), 2u);
  EXPECT_EQ(painter.drawn[0].text, "newer");
  EXPECT_EQ(painter.drawn[0].bottom, 140);  // bottom-aligned in 100..140: rows 120..140
  EXPECT_EQ(painter.drawn[1].text, "older");
  EXPECT_EQ(painter.drawn[1].bottom, 120);
}

// With a life of 2 a line is gone once it is 3 steps old: "a" after the third Step, "b" after the
// fourth.
TEST(TextBox, LinesExpireAfterTheirLife) {
  CTextBox box;
  box.life = 2;
  box.Add("a", {});
  box.Step();
  box.Add("b", {});
  box.Step();
  box.Step();  // a is 3 steps old
  ASSERT_EQ(box.lines.size(), 1u);
  EXPECT_EQ(box.lines[0].text, "b");
  box.Step();
  EXPECT_TRUE(box.lines.empty());
  box.Add("c", {});
  box.Clear();
  EXPECT_TRUE(box.lines.empty());
  box.Draw();  // no font: nothing, no crash
}

}  // namespace
