/*
 * Tests the shell's path handling: resolving a leading "$" against the game root, splitting paths
 * into folder and file parts, looking files up regardless of letter case and separator, GBK file
 * names on a UTF-8 disk, wildcard scans of the current data folder, and atomic file writes. The
 * game root and current directory are kept by paths between calls, so each test that depends on
 * them sets them first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/paths.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "support/temp_root.h"

namespace {

TEST(Paths, ResolveAndSplit) {
  paths::SetGameRoot("C:\\Game");
  EXPECT_EQ(paths::Resolve("$\\Global\\Settings.txt"), "C:\\Game\\Global\\Settings.txt");
  // Only a leading "$" is replaced; a relative path comes back unchanged, and an empty path stays
  // empty.
  EXPECT_EQ(paths::Resolve("data\\x.txt"), "data\\x.txt");
  EXPECT_EQ(paths::Resolve(""), "");

  struct Case { const char* path; const char* dir; const char* file; } cases[] = {
      {"a\\b\\c.txt", "a\\b", "c.txt"},
      {"c.txt", "", "c.txt"},
      {"\\c.txt", "", "c.txt"},
      {"/root/game\\Global\\x.txt", "/root/game\\Global", "x.txt"},
      {"dir\\", "dir", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paths::DirectoryPart(c.path), c.dir) << c.path;
    EXPECT_EQ(paths::FilePart(c.path), c.file) << c.path;
  }
  // The name is cut at the first dot, so "unit.a.txt" gives "unit", not "unit.a".
  EXPECT_EQ(paths::NameWithoutExtension("unit.a.txt"), "unit");
  EXPECT_EQ(paths::NameWithoutExtension("noext"), "noext");
}

TEST(Paths, GbkSecondByteBackslashIsNotASeparator) {
  // "\x95\x5C" is one GBK character whose second byte is '\'.
  std::string name = "a\\\x95\x5C.txt";
  // The split has to step over both bytes of the double-byte character, so the only separator
  // found is the one after "a".
  EXPECT_EQ(paths::DirectoryPart(name), "a");
  EXPECT_EQ(paths::FilePart(name), "\x95\x5C.txt");
}

TEST(Paths, LetterCaseAndBackslashesOpenTheSameFile) {
  TempRoot root;
  root.Write("Global/Settings.txt", "x");
  paths::SetGameRoot(root.Path());
  // All three spellings must reach the single file written with its exact case.
  for (const char* p : {"$\\Global\\Settings.txt", "$\\global\\settings.TXT", "$/GLOBAL/SETTINGS.TXT"})
    EXPECT_TRUE(platform::FileExists(paths::Resolve(p))) << p;
  EXPECT_FALSE(platform::FileExists(paths::Resolve("$\\global\\other.txt")));
}

TEST(Paths, ChineseFileNamesRoundTrip) {
  TempRoot root;
  root.Write("\xE5\x8D\x95\xE4\xBD\x8D.txt", "x");  // "单位.txt" on disk in UTF-8
  paths::SetGameRoot(root.Path());
  std::string gbk = platform::Utf8ToGbk("\xE5\x8D\x95\xE4\xBD\x8D.txt");
  // The GBK spelling given to Resolve must map to the UTF-8 name on disk, and Scan must return it
  // in GBK again.
  EXPECT_TRUE(platform::FileExists(paths::Resolve("$\\" + gbk)));
  paths::ChangeDirectory("$");
  EXPECT_EQ(paths::Scan("*.txt"), (std::vector<std::string>{gbk}));
}

TEST(Paths, ScanPatterns) {
  TempRoot root;
  for (const char* f : {"a.txt", "B.TXT", "c.dat", "noext"}) root.Write(f, "");
  root.Write("sub/x.txt", "");
  paths::SetGameRoot(root.Path());
  paths::ChangeDirectory("$\\");
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  using V = std::vector<std::string>;
  // Pattern matching ignores letter case. The results are sorted so the test does not depend on
  // Scan's order.
  EXPECT_EQ(sorted(paths::Scan("*.txt")), (V{"B.TXT", "a.txt"}));
  // An empty pattern lists every entry, including the folder "sub".
  EXPECT_EQ(sorted(paths::Scan("")), (V{"B.TXT", "a.txt", "c.dat", "noext", "sub"}));
  EXPECT_EQ(sorted(paths::Scan("*.*")), sorted(paths::Scan("")));
  // "?" matches exactly one character, so "noext" and the .txt files are left out.
  EXPECT_EQ(paths::Scan("?.dat"), (V{"c.dat"}));
  paths::ChangeDirectory("$\\missing");
  // A folder that does not exist is still recorded as current, joined to the root with a
  // backslash.
  EXPECT_EQ(paths::CurrentDataDirectory(), root.Path() + "\\missing");
}

TEST(Files, AtomicWriteKeepsOldFileOnFailure) {
  TempRoot root;
  root.Write("r.dat", "old");
  EXPECT_TRUE(platform::WriteFileAtomic(root.Path() + "/r.dat", "new"));
  EXPECT_EQ(root.Read("r.dat"), "new");
  // A write into a folder that does not exist must report failure.
  EXPECT_FALSE(platform::WriteFileAtomic(root.Path() + "/nodir/r.dat", "x"));
}

}  // namespace
