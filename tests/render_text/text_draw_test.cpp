// Text drawn by the real GL device (run with SDL_VIDEODRIVER=offscreen) and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "render/font.h"
#include "render/glyph_atlas.h"
#include "support/alloc_count.h"


namespace {

// Size of the hidden device's back buffer. Draw reads back and scans exactly kW by kH RGBA pixels,
// so these values must match the device made in SetUpTestSuite.
constexpr int kW = 800, kH = 600;

// Bounding box of the lit pixels. The bounds start inverted (left at kW, right at -1), so the
// first lit pixel replaces all four of them. When nothing is lit they stay inverted, and Empty()
// is the test to use.
struct Box {
  int left = kW, top = kH, right = -1, bottom = -1;  // inclusive bounds of lit pixels
  long lit = 0;
  bool Empty() const { return lit == 0; }
};

// One hidden device for the suite: making GL contexts is slow under the software
// renderer.
class TextDrawTest : public testing::Test {
 protected:
  // Runs once before the suite's tests. A failed device creation is not an error here: the reason
  // is kept so that every test's SetUp can skip with it.
  static void SetUpTestSuite() {
    std::string error;
    device_ = gfx::CreateHiddenGlDevice({kW, kH, false}, error);
    if (!device_) skipReason_ = error;
  }
  static void TearDownTestSuite() {
    device_.reset();
  }
  // Each test gets a fresh atlas on the shared device and a 20-pixel font whose glyphs are cached
  // in that atlas. The render state set below lives on the shared device and is restored here for
  // every test.
  void SetUp() override {
    if (!device_) GTEST_SKIP() << "no GL device: " << skipReason_;
    atlas_ = std::make_unique<GlyphAtlas>(*device_);
    // 宋体
    ASSERT_TRUE(font_.Create(platform::FontDesc{"\xCB\xCE\xCC\xE5", 20, 0, 400, false}, atlas_.get()));
    // What 2D mode sets: text is drawn on screen with lighting, culling and depth off.
    device_->SetSampler(0, gfx::Filter::Linear, gfx::Address::Clamp);
    device_->SetLighting(false);
    device_->SetCull(gfx::Cull::None);
    device_->SetDepthTest(false);
    // Reset for every test because ColourAndTransformsAreKept leaves a translated world matrix on
    // the shared device.
    device_->SetWorld(Matrix::Identity());
  }
  void TearDown() override { atlas_.reset(); }

  // Clears to black, draws, reads back and returns the box of pixels brighter than 64.
  Box Draw(const std::string& text, TextRect rect, unsigned format, std::uint32_t argb = 0xFFFFFFFF) {
    // Clears colour, depth and stencil to opaque black, so only drawn glyphs can pass the
    // brightness threshold below.
    device_->Clear(true, true, true, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    font_.DrawText(text, rect, format, argb);
    device_->EndScene();
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(device_->ReadPixels(0, 0, kW, kH, px));
    // Kept for tests that look at colours after the call, such as the red check.
    pixels_ = px;
    Box b;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Four bytes per pixel, with row y starting at y * kW. For y = 2 and x = 3 the offset is
        // (2 * 800 + 3) * 4 = 6412. The row index is widened to size_t before the multiply.
        const std::uint8_t* p = &px[(std::size_t(y) * kW + x) * 4];
        // A pixel counts as lit when any of its first three channels is above 64, so faint
        // anti-aliased edges do not widen the box.
        if (std::max({p[0], p[1], p[2]}) <= 64) continue;
        ++b.lit;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }

  // Static inline, so one device serves every test in the suite. It is created in SetUpTestSuite
  // and released in TearDownTestSuite.
  static inline std::unique_ptr<gfx::Device> device_;
  static inline std::string skipReason_;
  std::unique_ptr<GlyphAtlas> atlas_;
  CFont font_;
  std::vector<std::uint8_t> pixels_;
};

// GBK: 你好，世界 and 中文
const std::string kHello = "Hello \xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7";
const std::string kChinese = "\xD6\xD0\xCE\xC4";

}  // namespace

// Each case must draw something and keep every lit pixel strictly inside the rectangle, whose
// right and bottom edges are exclusive. The clipped case checks that text far longer than its 100
// by 25 box is cut at the box.
TEST_F(TextDrawTest, TextLandsInsideItsRectangle) {
  struct Case {
    const char* what;
    std::string text;
    TextRect rect;
    unsigned format;
  };
  std::string longText;
  // Twelve copies of the greeting make text much wider than any of the rectangles, which forces
  // wrapping or clipping.
  for (int i = 0; i < 12; ++i) longText += kHello + " ";
  const Case cases[] = {
      {"left top", kHello, {100, 100, 400, 200}, kTextLeft | kTextTop | kTextWordBreak},
      {"centre", kHello, {100, 100, 400, 200}, kTextCenter | kTextVCenter | kTextWordBreak},
      {"right bottom", kHello, {100, 100, 400, 200}, kTextRight | kTextBottom | kTextWordBreak},
      {"wrapped", longText, {50, 300, 250, 560}, kTextWordBreak | kTextBottom},
      {"clipped", longText, {600, 20, 700, 45}, kTextLeft},
      {"chinese only", kChinese, {10, 10, 200, 40}, kTextLeft},
  };
  for (const Case& c : cases) {
    const Box b = Draw(c.text, c.rect, c.format);
    ASSERT_FALSE(b.Empty()) << c.what;
    EXPECT_GE(b.left, c.rect.left) << c.what;
    EXPECT_GE(b.top, c.rect.top) << c.what;
    EXPECT_LT(b.right, c.rect.right) << c.what;
    EXPECT_LT(b.bottom, c.rect.bottom) << c.what;
    // Requiring more than 40 lit pixels stops a single stray dot from passing the bounds checks.
    EXPECT_GT(b.lit, 40) << c.what;
  }
}

TEST_F(TextDrawTest, AlignmentMovesTheText) {
  const TextRect rect{100, 100, 500, 300};
  const Box left = Draw(kHello, rect, kTextLeft | kTextTop);
  const Box centre = Draw(kHello, rect, kTextCenter | kTextVCenter);
  const Box right = Draw(kHello, rect, kTextRight | kTextBottom);
  EXPECT_LE(left.left, 103);
  EXPECT_LE(left.top, 100 + 8);
  // The midpoint of the lit box must be within 6 pixels of (300, 200), the centre of the 100,100
  // to 500,300 rectangle.
  EXPECT_NEAR((centre.left + centre.right) / 2, 300, 6);
  EXPECT_NEAR((centre.top + centre.bottom) / 2, 200, 6);
  EXPECT_GE(right.right, 496);
  EXPECT_GE(right.bottom, 300 - 8);
}

TEST_F(TextDrawTest, WrappedTextIsAsTallAsMeasured) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += kHello + " ";
  // A width of 2000 holds all six greetings on one line, so the height is one 20-pixel line. A
  // width of 150 must wrap the text to more than three lines.
  const int oneLine = font_.MeasureHeight(text, 2000);
  const int wrapped = font_.MeasureHeight(text, 150);
  EXPECT_EQ(oneLine, 20);
  EXPECT_GT(wrapped, 3 * oneLine);
  const Box b = Draw(text, TextRect{10, 10, 160, 590}, kTextWordBreak);
  // The lit pixels need not reach the top of the first line or the bottom of the last, so the
  // drawn span may be up to two 20-pixel lines shorter than the measured height. It must still not
  // end below 10 + wrapped.
  EXPECT_GT(b.bottom - b.top, wrapped - 2 * 20);
  EXPECT_LE(b.bottom, 10 + wrapped);
}

// Draws red text under a translated world matrix. The text must still light pixels, the device's
// world matrix must be the same afterwards, and the colour must reach the pixels unchanged.
TEST_F(TextDrawTest, ColourAndTransformsAreKept) {
  const Matrix world = Matrix::Translation(-320, -240, 0);
  device_->SetWorld(world);
  const Box b = Draw(kChinese, TextRect{10, 10, 200, 40}, kTextLeft, 0xFFFF0000);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(device_->World(), world);
  // The brightest lit pixel is pure red.
  int best = 0;
  // Green and blue start at 255, so if no pixel has any red the green and blue checks fail as
  // well.
  std::uint8_t g = 255, bl = 255;
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    if (pixels_[i] > best) best = pixels_[i], g = pixels_[i + 1], bl = pixels_[i + 2];
  EXPECT_GT(best, 200);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(bl, 0);
}

TEST_F(TextDrawTest, DrawingCachedTextDoesNotAllocate) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  const TextRect rect{10, 10, 300, 200};
  Draw(kHello, rect, kTextWordBreak);  // warms the glyph cache and the device's streams
  device_->BeginScene();
  // The counted draws below run in this same scene, after one draw that is not counted.
  font_.DrawText(kHello, rect, kTextWordBreak, 0xFFFFFFFF);
  const long before = alloc_count::Allocations();
  // Centring is added in the counted draws, so layout with a different alignment must not allocate
  // either. Ten repeats mean any allocation per draw shows up at least ten times.
  for (int i = 0; i < 10; ++i) font_.DrawText(kHello, rect, kTextWordBreak | kTextCenter, 0xFFFFFFFF);
  EXPECT_EQ(alloc_count::Allocations() - before, 0);
  device_->EndScene();
}

TEST_F(TextDrawTest, AFullGlyphCacheStartsOver) {
  // Far more distinct large glyphs than the cache holds: every character still draws.
  CFont big;
  // The same face at 120 pixels, six times the fixture's size. It shares the fixture's atlas, so
  // its glyphs compete for the same cache.
  ASSERT_TRUE(big.Create(platform::FontDesc{"\xCB\xCE\xCC\xE5", 120, 0, 400, false}, atlas_.get()));
  std::string text;
  // Four lead bytes times 40 trail bytes give 160 two-byte characters, all of them different.
  for (int lead = 0xB0; lead < 0xB4; ++lead)
    for (int trail = 0xA1; trail < 0xA1 + 40; ++trail) text += {char(lead), char(trail)};
  // The atlas generation must rise over this one draw, which shows that the full cache was started
  // over.
  const unsigned before = atlas_->Generation();
  device_->BeginScene();
  // With kTextNoClip, nothing is cut off at the screen-sized rectangle.
  big.DrawText(text, TextRect{0, 0, kW, kH}, kTextWordBreak | kTextNoClip, 0xFFFFFFFF);
  device_->EndScene();
  EXPECT_GT(atlas_->Generation(), before);
  // Glyphs of the earlier generation are cached again on their next use.
  const Box b = Draw(kHello, TextRect{10, 10, 300, 100}, kTextLeft);
  EXPECT_FALSE(b.Empty());
}
