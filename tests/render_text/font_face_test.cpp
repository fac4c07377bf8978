#include "platform/font.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "support/temp_root.h"
#include "support/zip_writer.h"

namespace {

long Coverage(const platform::GlyphImage& g) {
  long sum = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) sum += g.pixels[y * g.pitch + x];
  return sum;
}

platform::FontDesc Desc(const char* face, int height = 24, int width = 0, int weight = 400, bool italic = false) {
  return platform::FontDesc{face, height, width, weight, italic};
}

}  // namespace

TEST(GbkDecode, CodePoints) {
  struct Case {
    std::string text;
    std::u32string expect;
  };
  const Case cases[] = {
      {"Ab 1", U"Ab 1"},
      {"\xD6\xD0\xCE\xC4", U"中文"},          // 中文
      {"\xD7\xD6\xCC\xE5:x", U"字体:x"},       // 字体:x
      {"\x80", U"\u20AC"},
      {std::string("a\xD6"), U"a\uFFFD"},     // lead byte at the end
      {std::string("\xD6\x0A" "b"), U"\uFFFD\nb"},  // a non-trail byte is not swallowed
  };
  for (const Case& c : cases) {
    std::u32string got;
    for (std::size_t pos = 0; pos < c.text.size();) got += platform::NextGbkCodePoint(c.text, pos);
    EXPECT_EQ(got, c.expect) << c.text;
  }
}

TEST(FontFace, InstalledFamilyIsFoundExactly) {
  bool exact = false;
  EXPECT_NE(platform::MatchFontFile("DejaVu Sans", &exact), "");
  EXPECT_TRUE(exact);
  platform::FontFace face;
  ASSERT_TRUE(face.Open(Desc("DejaVu Sans")));
  EXPECT_FALSE(face.IsSubstitute());
  EXPECT_EQ(face.Family(), "DejaVu Sans");
}

TEST(FontFace, WindowsChineseFaceFallsBackToAnInstalledChineseFace) {
  // 宋体, and the ASCII name of the same face
  for (const char* name : {"\xCB\xCE\xCC\xE5", "SimSun"}) {
    bool exact = true;
    const std::string file = platform::MatchFontFile(name, &exact);
    EXPECT_FALSE(exact) << name;
    EXPECT_NE(file.find("wqy"), std::string::npos) << name << " -> " << file;
    platform::FontFace face;
    ASSERT_TRUE(face.Open(Desc(name)));
    EXPECT_TRUE(face.IsSubstitute());
    EXPECT_TRUE(face.HasGlyph(U'中'));
  }
}

TEST(FontFace, MissingFaceFallsBackAndStillDrawsChinese) {
  platform::FontFace face;
  ASSERT_TRUE(face.Open(Desc("No Such Face 123")));
  EXPECT_TRUE(face.IsSubstitute());
  EXPECT_FALSE(face.Family().empty());
  platform::GlyphImage g;
  ASSERT_TRUE(face.Rasterise(U'中', g));
  EXPECT_GT(g.width, 4);
  EXPECT_GT(g.height, 4);
  EXPECT_GT(Coverage(g), 255 * 10);
  EXPECT_GT(g.advance, 10);
}

TEST(FontFace, CellHeightIsTheLineHeight) {
  for (int height : {12, 16, 25, 40}) {
    platform::FontFace face;
    ASSERT_TRUE(face.Open(Desc("DejaVu Sans", height)));
    EXPECT_EQ(face.LineHeight(), height);
    EXPECT_GT(face.Ascent(), height / 2);
    EXPECT_LT(face.Ascent(), height);
    platform::GlyphImage g;
    ASSERT_TRUE(face.Rasterise(U'H', g));
    EXPECT_LE(g.top, face.Ascent());  // capitals stay inside the cell
  }
}

TEST(FontFace, AbsurdSizesFromAFontFileAreCutToTheGlyphCache) {
  for (int height : {100000, -2147483647 - 1}) {
    platform::FontFace face;
    ASSERT_TRUE(face.Open(Desc("DejaVu Sans", height, -2147483647 - 1)));
    EXPECT_LE(face.LineHeight(), 2048) << height;
  }
}

TEST(FontFace, WidthWeightAndItalicShapeTheGlyphs) {
  auto rasterise = [](const platform::FontDesc& d, char32_t cp) {
    platform::FontFace face;
    EXPECT_TRUE(face.Open(d));
    platform::GlyphImage g;
    EXPECT_TRUE(face.Rasterise(cp, g));
    return std::make_pair(g, Coverage(g));
  };
  // Width is the average character width: asking for more widens the letters.
  auto [narrow, nc] = rasterise(Desc("DejaVu Sans", 25, 8), U'n');
  auto [wide, wc] = rasterise(Desc("DejaVu Sans", 25, 16), U'n');
  EXPECT_GT(wide.advance, narrow.advance + 4);
  // 宋体 has no bold face here: bold is synthesised, so it covers more.
  auto [thin, tc] = rasterise(Desc("\xCB\xCE\xCC\xE5", 25, 0, 400), U'中');
  auto [bold, bc] = rasterise(Desc("\xCB\xCE\xCC\xE5", 25, 0, 700), U'中');
  EXPECT_GT(bc, tc + tc / 10);
  // Italic slants: the bitmap of an upright 'l' is narrower than the slanted one.
  auto [upright, uc] = rasterise(Desc("\xCB\xCE\xCC\xE5", 25, 0, 400, false), U'l');
  auto [slanted, sc] = rasterise(Desc("\xCB\xCE\xCC\xE5", 25, 0, 400, true), U'l');
  EXPECT_GT(slanted.width, upright.width + 2);
  (void)nc;
  (void)wc;
  (void)uc;
  (void)sc;
}

TEST(FontFace, ControlCharactersTakeNoRoom) {
  platform::FontFace face;
  ASSERT_TRUE(face.Open(Desc("DejaVu Sans")));
  platform::GlyphImage g;
  ASSERT_TRUE(face.Rasterise(U'\n', g));
  EXPECT_EQ(g.advance, 0);
  EXPECT_EQ(g.width, 0);
}

// A game's own font (its Fonts folder, or the same in a zipped game) is found by its
// family name though no system has that family; without it the name falls back.
TEST(FontFace, AGamesOwnFontIsFoundBeforeTheSystems) {
  const std::string fixture = std::string(TEXT_TEST_DATA) + "/OrvaneFixtureSans.ttf";
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(fixture, bytes));
  TempRoot root, shelf;
  root.Write("Fonts/fixture.TTF", bytes);
  root.Write("Fonts/notes.txt", "not a font\n");
  shelf.Write("game.zip", zip_writer::Zip({{"Fonts/fixture.ttf", bytes}}));
  std::string why;
  // A build without zip support (Windows, until PhysicsFS builds there) checks folders.
  const bool zipped = platform::MountArchive(shelf.Path() + "/game.zip", why);
  if (!zipped) {
    EXPECT_NE(why.find("reads no zip archives"), std::string::npos) << why;
  }
  const struct {
    std::string folder;
    int faces;
  } cases[] = {
      {root.Path() + "/Gone", 0},
      {root.Path() + "/fonts", 1},                   // letter case as any folder
      {shelf.Path() + "/game.zip\\FONTS", 1},
  };
  for (const auto& c : cases) {
    if (!zipped && c.folder.find(".zip") != std::string::npos) continue;
    EXPECT_EQ(platform::UseGameFonts(c.folder), c.faces) << c.folder;
    platform::FontFace face;
    ASSERT_TRUE(face.Open(Desc("orvane fixture sans", 30)));
    EXPECT_EQ(face.IsSubstitute(), c.faces == 0) << c.folder;
    if (c.faces == 0) continue;
    EXPECT_EQ(face.Family(), "Orvane Fixture Sans");
    // The fixture holds A, B and C only: its metrics, not a substitute's.
    EXPECT_TRUE(face.HasGlyph(U'B'));
    EXPECT_FALSE(face.HasGlyph(U'D'));
    platform::FontFace system;
    ASSERT_TRUE(system.Open(Desc("DejaVu Sans", 30)));
    platform::GlyphImage mine, theirs;
    ASSERT_TRUE(face.Rasterise(U'A', mine));
    const int advance = mine.advance;
    ASSERT_TRUE(system.Rasterise(U'A', theirs));
    EXPECT_EQ(advance, theirs.advance);  // cut from DejaVu Sans: the same letter
    bool exact = false;
    EXPECT_NE(platform::MatchFontFile("Orvane Fixture Sans", &exact).find("ixture."), std::string::npos);
    EXPECT_TRUE(exact);
  }
  platform::UseGameFonts(root.Path() + "/Gone");
}
