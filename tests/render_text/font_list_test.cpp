/*
 * CFontList reads global/GlobalFonts.txt under the game root set by paths::SetGameRoot and creates
 * one font per section on the given device. Each test gets its own temporary root and restores the
 * working directory afterwards, because loading leaves it in the global folder. A section without
 * fontname is reported and dropped. Main, the first section, is the default font. The expected
 * sizes and flags show which values fill in keys that are missing or blank. Without a device,
 * entries are kept but not created.
 */
#include "render/font_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/paths.h"
#include "report_capture.h"

namespace {

namespace fs = std::filesystem;

// A game root holding global/GlobalFonts.txt with the given text.
class FontListTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id keeps the roots of concurrent runs apart.
    root_ = fs::temp_directory_path() / ("orvane_fonts_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "global");
    paths::SetGameRoot(root_.string());
  }
  void TearDown() override {
    // The working directory is restored first, since loading leaves it inside the root that is
    // about to be removed.
    fs::current_path(saved_);
    fs::remove_all(root_);
  }
  void Write(const std::string& text) { std::ofstream(root_ / "global" / "GlobalFonts.txt") << text; }

  fs::path root_, saved_;
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
};

// 宋体
const char kFonts[] =
    "[Main]\nfontname=\xCB\xCE\xCC\xE5\nheight=20\nwidth=10\nweight=400\nitalic=0\n"
    "[Big]\nfontname=DejaVu Sans\nheight=32\n"
    "[Broken]\nheight=12\n"
    "[Missing]\nfontname=No Such Face\nitalic=1\nheight=\n";

}  // namespace

TEST_F(FontListTest, ReadsEverySectionWithItsDefaults) {
  Write(kFonts);
  CFontList list;
  ReportCapture capture;
  ASSERT_TRUE(list.LoadFonts(device.get()));
  const std::string out = capture.Take();
  // "Broken:字体文件无法读取"
  EXPECT_NE(out.find("[CFontList] warning:Broken:\xE5\xAD\x97\xE4\xBD\x93\xE6\x96\x87\xE4\xBB\xB6\xE6\x97\xA0\xE6\xB3\x95\xE8\xAF\xBB\xE5\x8F\x96"),
            std::string::npos)
      << out;
  // Four sections are read and three kept: Broken has no fontname.
  ASSERT_EQ(list.fonts.Count(), 3);
  ASSERT_NE(list.DefaultFont(), nullptr);
  EXPECT_EQ(list.DefaultFont()->name, "Main");
  // Lookups match exactly, so "main" finds nothing.
  EXPECT_EQ(list.FindFont("main"), nullptr);  // names match exactly
  EXPECT_EQ(list.FindFont("Broken"), nullptr);

  struct Case {
    const char* name;
    int height, width, weight;
    bool italic;
  };
  // Big takes width 10, weight 300 and italic on without declaring them, and Missing's blank
  // height becomes 25.
  const Case cases[] = {{"Main", 20, 10, 400, false}, {"Big", 32, 10, 300, true}, {"Missing", 25, 10, 300, true}};
  for (const Case& c : cases) {
    CFontEntry* e = list.FindFont(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_TRUE(e->created) << c.name;
    EXPECT_EQ(e->font.desc.height, c.height) << c.name;
    EXPECT_EQ(e->font.desc.width, c.width) << c.name;
    EXPECT_EQ(e->font.desc.weight, c.weight) << c.name;
    EXPECT_EQ(e->font.desc.italic, c.italic) << c.name;
    EXPECT_EQ(e->font.LineHeight(), c.height) << c.name;
  }
  // Main's face name has no installed match, so its face is a substitute, while DejaVu Sans is
  // installed.
  EXPECT_TRUE(list.FindFont("Main")->font.Face().IsSubstitute());
  EXPECT_FALSE(list.FindFont("Big")->font.Face().IsSubstitute());
  EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "global"));
}

TEST_F(FontListTest, MeasuredHeightGrowsWithWrapping) {
  Write(kFonts);
  CFontList list;
  list.LoadFonts(device.get());
  CFontEntry* main = list.FindFont("Main");
  // 你好，世界 twice
  const std::string text = "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7 hello \xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7";
  // A 2000-pixel width fits the text on one line of height 20. At 60 pixels it wraps to more than
  // three lines, always a whole number of them.
  const int wide = list.MeasureTextHeight(main, text, 2000);
  const int narrow = list.MeasureTextHeight(main, text, 60);
  EXPECT_EQ(wide, 20);
  EXPECT_GT(narrow, 3 * 20);
  EXPECT_EQ(narrow % 20, 0);
  // With no font, the height measured is 0.
  EXPECT_EQ(list.MeasureTextHeight(nullptr, text, 60), 0);
}

TEST_F(FontListTest, WithoutADeviceNoFontIsCreated) {
  Write("[Main]\nfontname=DejaVu Sans\n");
  CFontList list;
  ReportCapture capture;
  // With no device, the load still succeeds but reports a warning, leaves the entry uncreated, and
  // later measures 0.
  EXPECT_TRUE(list.LoadFonts(nullptr));
  EXPECT_NE(capture.Take().find("warning:Font Create Fail, g_pD3DRenderer = NULL"), std::string::npos);
  ASSERT_NE(list.FindFont("Main"), nullptr);
  EXPECT_FALSE(list.FindFont("Main")->created);
  EXPECT_EQ(list.MeasureTextHeight(list.FindFont("Main"), "abc", 100), 0);
}

TEST_F(FontListTest, MissingFileGivesAnEmptyListAndClearEmpties) {
  CFontList list;
  {
    ReportCapture capture;  // the reader may report the missing file
    // A missing file is not an error: the list is simply empty and has no default font.
    EXPECT_TRUE(list.LoadFonts(device.get()));
  }
  EXPECT_EQ(list.fonts.Count(), 0);
  EXPECT_EQ(list.DefaultFont(), nullptr);
  Write(kFonts);
  list.LoadFonts(device.get());
  EXPECT_EQ(list.fonts.Count(), 3);
  list.Clear();
  EXPECT_EQ(list.fonts.Count(), 0);
  EXPECT_EQ(list.DefaultFont(), nullptr);
  EXPECT_EQ(list.FindFont("Main"), nullptr);
}
