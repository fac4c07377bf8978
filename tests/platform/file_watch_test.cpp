// The file watch: which files were written under a watched folder, and when they count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_watch.h"
#include "platform/fs.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  TempRoot root;
  // With '/' between components, as the watch tells them.
  std::string path = fs::canonical(root.Path()).generic_string();
  std::string Write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.generic_string();
  }
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A file counts once it is closed after writing, however often it was written before
// the look; a file renamed into place counts by its new name (and its temporary name);
// the files of a folder made later count, even those written before the watch found
// the folder.
TEST(FileWatch, TellsEachWrittenFileOnce) {
  Folder root;
  const std::string level = root.Write("Scenes/Level.script", "v1");
  platform::FileWatch watch;
  ASSERT_TRUE(watch.Watch(root.path));
  EXPECT_TRUE(watch.TakeWritten().empty());

  root.Write("Scenes/Level.script", "v2");
  root.Write("Scenes/Level.script", "v3");
  const std::string temporary = root.Write("Scenes/Hud.txt.tmp", "[Strip]\n");
  fs::rename(temporary, root.path + "/Scenes/Hud.txt");
  EXPECT_EQ(watch.TakeWritten(), (std::vector<std::string>{level, temporary, root.path + "/Scenes/Hud.txt"}));
  EXPECT_TRUE(watch.TakeWritten().empty());

  const std::string units = root.Write("Units/units.txt", "[Dart]\n");
  const std::string formations = root.Write("Units/More/formations.txt", "[Pair]\n");
  EXPECT_EQ(Sorted(watch.TakeWritten()), Sorted({units, formations}));
  const std::string later = root.Write("Units/More/formations.txt", "[Wave]\n");
  EXPECT_EQ(watch.TakeWritten(), std::vector<std::string>{later});
}

TEST(FileWatch, ReadsAreToldToTheObserver) {
  Folder root;
  const std::string file = root.Write("a.txt", "x");
  static std::vector<std::string> seen;
  seen.clear();
  platform::SetReadObserver([](std::string_view path) { seen.push_back(platform::CanonicalPath(path)); });
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(root.path + "/a.txt", text));
  platform::SetReadObserver(nullptr);
  EXPECT_TRUE(platform::ReadWholeFile(root.path + "/a.txt", text));
  EXPECT_EQ(seen, std::vector<std::string>{file});
}

}  // namespace
