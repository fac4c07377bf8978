// A captioned control at any size and position is laid out and drawn without int
// overflow: coordinates far beyond the screen, infinite or NaN reach the text layout
// clamped. Runs on the null device, so the sanitizer build covers it everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gui_env.h"
#include "render/current_renderer.h"
#include "render/text_layout.h"

namespace {

class Lines : public TextMetrics {
 public:
  int Advance(char32_t) override { return 9; }
  int LineHeight() const override { return 20; }
};

class Count : public GlyphSink {
 public:
  void Place(char32_t, int, int) override { ++placed; }
  int placed = 0;
};

TEST(TextBounds, ExtremeControlGeometryIsLaidOutAndDrawn) {
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({800, 600, false});
  CurrentRenderer br(device.get());
  gui_test::Write("global/GlobalFonts.txt", "[Main]\nfontname=DejaVu Sans\nheight=16\n");
  ASSERT_TRUE(br.r.fonts.LoadFonts(device.get()));
  ASSERT_NE(br.r.fonts.DefaultFont(), nullptr);

  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // As written in the file (1e39 reads as infinity), and as set on the control afterwards
  // (a script's arithmetic can make infinities and NaN that no file spells).
  const struct {
    const char* text;
    float value;
  } values[] = {{"1e30", 1e30f},          {"-1e30", -1e30f},         {"1e39", inf},
                {"-1e39", -inf},          {"0", nan},                {"2147483647", 2147483647.0f},
                {"-2147483648", -2147483648.0f}};
  const char* keys[] = {"posx", "posy", "sizex", "sizey"};
  for (const char* key : keys) {
    for (const auto& v : values) {
      SCOPED_TRACE(std::string(key) + "=" + v.text);
      gui::UILayer layer("GUI");
      std::string control = "[A]\ntype=static\ntext=Score#12345 67890 a long caption that wraps\n"
                            "textposhor=center\ntextposver=bottom\nposx=100\nposy=60\nsizex=120\nsizey=40\n"
                            "L0=0\nU0=0\nR0=31\nD0=31\n";
      control += std::string(key) + "=" + v.text + "\n";
      ASSERT_TRUE(gui_test::LoadLayout(layer, control + "[B]\ntype=static\ntext=x\nL0=0\nU0=0\nR0=1\nD0=1\n" +
                                                  key + "=" + v.text + "\ntextposhor=right\n"));
      layer.Step();
      layer.Draw();
      gui::UIControl& a = *layer.Find("A");
      ScalarInterpolator& set = key[0] == 'p' ? (key[3] == 'x' ? a.x : a.y) : (key[4] == 'x' ? a.width : a.height);
      set.Set(v.value);
      layer.Draw();
    }
  }

  // The layout itself, with every edge of the rectangle at an extreme.
  Lines metrics;
  const int ends[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, kMaxTextCoord + 1};
  for (int left : ends)
    for (int right : ends)
      for (int top : ends)
        for (int bottom : ends)
          for (unsigned format : {kTextWordBreak | kTextBottom | kTextCenter, kTextVCenter | kTextRight}) {
            Count sink;
            const TextRect used = LayoutText(metrics, "one two\nthree", TextRect{left, top, right, bottom}, format, &sink);
            EXPECT_GE(used.Height(), 0);
            EXPECT_LE(std::abs(static_cast<long long>(used.bottom)), 2LL * kMaxTextCoord);
            EXPECT_GT(sink.placed, 0);
          }
  EXPECT_EQ((TextRect{std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 0}).Width(),
            std::numeric_limits<int>::max());
  EXPECT_EQ(ToTextCoord(nan), 0);
  EXPECT_EQ(ToTextCoord(-inf), -kMaxTextCoord);
  EXPECT_EQ(ToTextCoord(12.9f), 12);
}

}  // namespace
