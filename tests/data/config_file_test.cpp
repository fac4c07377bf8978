/*
 * Pins down the line-based config reader and its number helpers. A ConfigFile reads a file's lines
 * when it is built; SelectSection then picks a header by name, and GetString and GetInt search the
 * lines after it. The cfg functions parse leading numbers, lists and hex values, print floats, and
 * open or write data files. Each test writes its input into a fresh TempRoot, and the OpenDataFile
 * test also moves the game root and the current directory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "shell/paths.h"
#include "data/config_file.h"
#include "platform/fs.h"
#include "support/temp_root.h"
#include "platform/ascii.h"

namespace {

ConfigFile Load(const TempRoot& root, const std::string& text) {
  root.Write("f.txt", text);
  return ConfigFile(root.Path() + "/f.txt");
}

TEST(ConfigFile, KeysValuesAndTrimming) {
  TempRoot root;
  // The reader trims whitespace and anything from ';' or "//" onward, compares keys without case,
  // and splits at the first '=', so "a=b=c" gives "b=c". A line with no '=' gives "" just as a
  // missing key does.
  ConfigFile f = Load(root,
                      "Top = 1\n"
                      "[Unit]\n"
                      "\tSpeed = 12 ; // fast\n"
                      "a=b=c\n"
                      "Color=red\n"
                      "COLOR=blue\n"
                      "novalue\n"
                      "text = Some Value;;\n");
  EXPECT_EQ(f.GetGlobalString("top"), "1");
  f.SelectSection("unit");
  EXPECT_EQ(f.GetString("speed"), "12");
  EXPECT_EQ(f.GetInt("SPEED"), 12);
  EXPECT_EQ(f.GetString("a"), "b=c");
  EXPECT_EQ(f.GetString("color"), "red");  // first of the same key wins
  EXPECT_EQ(f.GetString("novalue"), "");
  EXPECT_EQ(f.GetString("text"), "Some Value");
  EXPECT_EQ(f.GetString("missing"), "");
  // Global lookups see only the lines before the first header, so speed under [Unit] is not found.
  EXPECT_EQ(f.GetGlobalString("speed"), "");  // stops at the first header
}

TEST(ConfigFile, HeaderRulesDifferByOperation) {
  TempRoot root;
  ConfigFile f = Load(root,
                      "[One] // note\n"
                      "x=1\n"
                      "  [Two]\n"
                      "y=2\n"
                      "[Three]\n"
                      "idx=a[3]\n"
                      "z=3\n"
                      "[Empty]\n"
                      "[Last]\n"
                      "w=4\n");
  // Enumeration trims; find-by-name compares the raw line.
  EXPECT_EQ(f.SectionNames(), (std::vector<std::string>{"One", "Two", "Three", "Empty", "Last"}));
  EXPECT_EQ(f.FindSection("One"), -1);
  EXPECT_EQ(f.FindSection("Two"), -1);
  EXPECT_EQ(f.FindSection("three"), 5);
  // A value holding '[' and ']' ends the section for lookups.
  f.SelectSection("Three");
  // Inside [Three], "idx=a[3]" holds '[' and ']', so lookups treat it as the next header and
  // neither idx nor z is found.
  EXPECT_EQ(f.GetString("idx"), "");
  EXPECT_EQ(f.GetString("z"), "");
  // [Empty] is followed directly by [Last], so w belongs to [Last] only.
  f.SelectSection("Empty");
  EXPECT_EQ(f.GetString("w"), "");
  f.SelectSection("last");
  EXPECT_EQ(f.GetString("w"), "4");
  f.SelectSection("nowhere");
  // An unknown section sets sectionStart to -1, after which every lookup returns "".
  EXPECT_EQ(f.sectionStart, -1);
  EXPECT_EQ(f.GetString("w"), "");
  // SectionLines stops at the same bracketed line, so [Three] yields nothing, while [Last] yields
  // its one line.
  EXPECT_EQ(f.SectionLines("Three"), (std::vector<std::string>{}));
  EXPECT_EQ(f.SectionLines("last"), (std::vector<std::string>{"w=4"}));
  EXPECT_EQ(f.SectionLines("none"), (std::vector<std::string>{}));
}

TEST(ConfigFile, FreshReaderSeesLineZeroOnly) {
  TempRoot root;
  ConfigFile f = Load(root, "a=1\nb=2\n");
  EXPECT_EQ(f.GetString("a"), "1");
  EXPECT_EQ(f.GetString("b"), "");
  EXPECT_EQ(f.SectionLines(""), (std::vector<std::string>{"a=1", "b=2"}));
}

TEST(ConfigFile, LinesCrLfAndOverlongLineStopsReading) {
  TempRoot root;
  std::string longLine(512, 'x');
  // Lines lose their CR LF ends. The 511-character line is kept whole, but the 512-character line
  // stops reading, so "c=3" after it is never loaded and three lines remain.
  ConfigFile f = Load(root, "a=1\r\nb=2\r\n" + std::string(511, 'y') + "\n" + longLine + "\nc=3\n");
  ASSERT_EQ(f.lines.size(), 3u);
  EXPECT_EQ(f.lines[0], "a=1");
  EXPECT_EQ(f.lines[2].size(), 511u);
}

TEST(ConfigFile, GbkBytesPassThrough) {
  TempRoot root;
  // Bytes above 0x7F are neither changed nor case-folded, so the value comes back byte for byte
  // while the ASCII key and section still match in any case.
  const std::string name = "\xC3\xFB\xB3\xC6";  // two GBK characters
  ConfigFile f = Load(root, "[s]\nname=" + name + "\n");
  f.SelectSection("S");
  EXPECT_EQ(f.GetString("NAME"), name);
}

TEST(ConfigFile, MissingFileIsEmptyAndEmptyPathIsSilent) {
  // A missing file leaves no lines and every query empty; an empty path behaves the same without
  // complaint.
  ConfigFile f("/nonexistent/dir/none.txt");
  EXPECT_TRUE(f.lines.empty());
  EXPECT_EQ(f.GetString("a"), "");
  EXPECT_TRUE(f.SectionNames().empty());
  ConfigFile g("");
  EXPECT_TRUE(g.lines.empty());
}

TEST(ConfigNumbers, LeadingRules) {
  // Both parsers read a leading number and ignore the rest. The int parser stops at '.', 'e' or
  // 'x' ("1e2" is 1, "2.5e-1x" is 2) and caps at 2147483647. The float parser takes exponents
  // ("1e2" is 100) but reads neither hex nor "inf". Leading spaces and a sign are accepted;
  // anything else gives 0.
  struct Case { const char* text; int i; float f; } cases[] = {
      {"12abc", 12, 12.0f}, {"abc", 0, 0.0f},     {"", 0, 0.0f},         {"  -7", -7, -7.0f},
      {"+3.75", 3, 3.75f},  {"1e2", 1, 100.0f},   {".5", 0, 0.5f},       {"1.5e", 1, 1.5f},
      {"0x10", 0, 0.0f},    {"inf", 0, 0.0f},     {"-", 0, 0.0f},        {"99999999999", 2147483647, 1e11f},
      {"2.5e-1x", 2, 0.25f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cfg::LeadingInt(c.text), c.i) << c.text;
    EXPECT_FLOAT_EQ(cfg::LeadingFloat(c.text), c.f) << c.text;
  }
}

TEST(ConfigNumbers, ListsAndHex) {
  float v[4] = {9, 9, 9, 9};
  // Pieces split at ',' or ';' are parsed in order into v, and the return value counts the pieces
  // written.
  EXPECT_EQ(cfg::NumberList("1,2.5;3", v, 4), 3);
  EXPECT_FLOAT_EQ(v[0], 1);
  EXPECT_FLOAT_EQ(v[1], 2.5f);
  EXPECT_FLOAT_EQ(v[2], 3);
  EXPECT_FLOAT_EQ(v[3], 9);  // beyond the pieces: untouched
  // An empty text still counts as one piece and writes 0.
  EXPECT_EQ(cfg::NumberList("", v, 4), 1);
  EXPECT_FLOAT_EQ(v[0], 0);
  std::int32_t n[2] = {5, 5};
  // At most the limit, here 2, is written even when more pieces follow.
  EXPECT_EQ(cfg::IntList("7,8,9", n, 2), 2);  // stops at the limit
  EXPECT_EQ(n[1], 8);

  // Up to eight hex digits are read, with or without "0x". Nine digits give 0, an empty text gives
  // 0, and "zz1" gives 1.
  struct Hex { const char* text; std::uint32_t v; } hex[] = {
      {"FF", 0xFF}, {"ff00ff00", 0xFF00FF00u}, {"", 0}, {"123456789", 0}, {"0xFF", 0xFF}, {"zz1", 1},
  };
  for (const auto& h : hex) EXPECT_EQ(cfg::HexValue(h.text), h.v) << h.text;
  EXPECT_EQ(cfg::IntToText(-12), "-12");
  EXPECT_EQ(cfg::FloatToText(100.0f), "100.000000");
  EXPECT_EQ(cfg::Trim("  \tkey = v ; // c"), "key = v");
  EXPECT_EQ(ascii::Lower("AbC\xC3\xFB"), "abc\xC3\xFB");
}

// Record files, ReportMsg and GUI texts print numbers as "%f" does under glibc, on every
// system: exact decimals, ties to even, signed zeros, and "-nan" for a negative NaN (which
// MinGW's printf shows as "nan"; 0/0 in a script gives one).
TEST(ConfigNumbers, FloatTextIsCFixedEverywhere) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // 0.0078125 sits exactly halfway and goes to the even 0.007812, while 0.0234375 goes up to
  // 0.023438. -4e-7 keeps its sign as -0.000000. 987654321 and 16777217 print the float actually
  // stored, and the smallest subnormal prints as zero.
  const struct { float v; const char* text; } cases[] = {
      {0.0f, "0.000000"},      {-0.0f, "-0.000000"},   {0.0078125f, "0.007812"},  {0.0234375f, "0.023438"},
      {1e-7f, "0.000000"},     {-6e-7f, "-0.000001"},  {-4e-7f, "-0.000000"},  {0.1f, "0.100000"},        {2580.0f, "2580.000000"},
      {987654321.0f, "987654336.000000"},              {16777217.0f, "16777216.000000"},
      {3.4028235e38f, "340282346638528859811704183484516925440.000000"},
      {0x1p-149f, "0.000000"}, {kInf, "inf"},          {-kInf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"}, {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(cfg::FloatToText(c.v), c.text) << c.text;
  // Every finite float the same as the C library's "%f" (one pattern in ~2^18 of them).
  char buf[64];
  int bad = 0;
  // Positive bit patterns below infinity are stepped by 16411, about 130,000 of them. Each pattern
  // and its negation is compared with snprintf's "%f" output, and only the first five mismatches
  // are reported.
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 16411) {
    for (float v : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
      std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
      if (cfg::FloatToText(v) != buf && ++bad <= 5) ADD_FAILURE() << buf << " vs " << cfg::FloatToText(v);
    }
  }
}

TEST(ConfigFile, OpenDataFileMakesItsFolderCurrent) {
  TempRoot root;
  root.Write("Global/Sub/Data.txt", "k=v\n");
  paths::SetGameRoot(root.Path());
  // The folder and file names are matched without case under the game root. The file's path keeps
  // the name as given, "DATA.TXT", and its folder becomes the current directory.
  ConfigFile f = cfg::OpenDataFile("$\\global\\sub\\DATA.TXT");
  EXPECT_EQ(f.path, "DATA.TXT");
  EXPECT_EQ(f.GetString("k"), "v");
  EXPECT_TRUE(platform::FileExists("Data.txt"));  // the current directory is now Sub
}

TEST(ConfigFile, WriteLinesReplacesTheFile) {
  TempRoot root;
  root.Write("out.txt", "old content that is longer\n");
  // WriteLines returns true once written; the old, longer content is gone, and every line, the
  // last included, ends with a single newline.
  ASSERT_TRUE(cfg::WriteLines(root.Path() + "/out.txt", {"[data]", "a=1.000000"}));
  EXPECT_EQ(root.Read("out.txt"), "[data]\na=1.000000\n");
}

}  // namespace
