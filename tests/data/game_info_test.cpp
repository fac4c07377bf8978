/*
 * Tests how the game's name is read from Game.txt at the root and turned into a folder name.
 * DeclaredName gives the Name value, or an empty string when there is no file or no such key.
 * FolderName prefers that declared name. It falls back to the root's last path component when the
 * declared name leaves nothing usable. Both routes pass through SafeFolderName.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/game_info.h"
#include "support/report_collector.h"
#include "support/temp_root.h"

namespace {

TEST(GameInfo, NameComesFromGameTxtLikeAnyDataFile) {
  TempRoot root;
  // Key case does not matter, the value is trimmed and its "//" comment cut, and the Name after
  // [more] is ignored.
  root.Write("Game.txt", "// the player's name for it\n  name = Star Raid ; // shown in the caption\n[more]\nName=Other\n");
  EXPECT_EQ(game_info::DeclaredName(root.Path()), "Star Raid");
  EXPECT_EQ(game_info::FolderName(root.Path()), "Star Raid");
}

TEST(GameInfo, GbkNameIsKeptWhole) {
  TempRoot root;
  // "星际" followed by a character whose trail byte is '\' (0x5C): no separator.
  const std::string name = "\xD0\xC7\xBC\xCA\x95\x5C";
  root.Write("Game.txt", "Name=" + name + "\n");
  EXPECT_EQ(game_info::DeclaredName(root.Path()), name);
  EXPECT_EQ(game_info::FolderName(root.Path()), name);
}

TEST(GameInfo, WithoutAFileOrKeyTheRootNamesTheGameSilently) {
  ReportCollector reports;
  TempRoot root;
  const std::string folder = root.Path().substr(root.Path().find_last_of("/\\") + 1);  // '\' on Windows
  EXPECT_EQ(game_info::DeclaredName(root.Path()), "");
  EXPECT_FALSE(game_info::FolderName(root.Path()).empty());
  EXPECT_EQ(game_info::FolderName(root.Path()), game_info::SafeFolderName(folder));
  root.Write("Game.txt", "[data]\nName=In a section\n");
  EXPECT_EQ(game_info::DeclaredName(root.Path()), "");
  root.Write("Game.txt", "Name= . . .\n");  // nothing usable: the folder's name again
  EXPECT_EQ(game_info::FolderName(root.Path()), game_info::SafeFolderName(folder));
  EXPECT_TRUE(reports.boxes.empty());
  // A root named like a file loses its extension, and a trailing separator is skipped.
  EXPECT_EQ(game_info::FolderName("/games/Space Raid.ZIP"), "Space Raid");
  EXPECT_EQ(game_info::FolderName("/games/raid/"), "raid");
  // "/" has no last component, so the default name is used.
  EXPECT_EQ(game_info::FolderName("/"), game_info::kDefaultName);
}

TEST(GameInfo, SafeFolderNames) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"My Game", "My Game"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there\x7F", "tab_here_"},
      {"  .hidden. ", "hidden"},
      {"..", ""},
      {"", ""},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {"Com7", "_Com7"},
      {"COM0", "COM0"},
      {"Console", "Console"},
      {std::string(80, 'x'), std::string(game_info::kMaxFolderName, 'x')},
      // A GBK character that would not fit whole is left out, a lone lead byte too.
      {std::string(63, 'x') + "\xD0\xC7", std::string(63, 'x')},
      {"ab\xD0", "ab"},
      {"\x80z", "_z"},
  };
  // Device names such as CON or Com7 get a leading "_", even with an extension, while COM0 and
  // Console do not. The cap keeps a GBK pair whole or drops it, and a lone high byte becomes "_".
  for (const auto& c : cases) EXPECT_EQ(game_info::SafeFolderName(c.in), c.out) << c.in;
}

}  // namespace
