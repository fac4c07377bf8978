// Where the tool finds the settings files when the game root cannot be written: the
// same folder the game uses, seeded from the game's copies.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "save_place.h"
#include "settings_files.h"
#include "temp_folder.h"

namespace {

// Expected renaming: separators and wildcard characters become '_', surrounding spaces and dots
// are trimmed, a reserved device name gets a leading '_', and an 80-character name is cut to 64.
TEST(SavePlace, FolderNamesAreMadeAsTheGameMakesThem) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"My Game", "My Game"},         {"a/b\\c:d*e?f", "a_b_c_d_e_f"}, {"  .hidden. ", "hidden"},
      {"..", ""},                     {"CON", "_CON"},                 {"nul.txt", "_nul.txt"},
      {"ab\xD0", "ab"},               {"\xD0\xC7\x95\x5C", "\xD0\xC7\x95\x5C"},
      {std::string(80, 'x'), std::string(64, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFolderName(c.in), c.out) << c.in;
}

// Runs fn in a child process that, when this test runs as root, is nobody: permissions
// do not bind root. The child's exit code is fn's result.
int AsPlayer(int (*fn)(const std::string&, const std::string&), const std::string& root, const std::string& home) {
  // The child reports through its exit status: 100 if dropping privileges failed, otherwise fn's
  // result. The parent returns 101 when the child did not exit normally, for example on a signal.
  pid_t pid = fork();
  if (pid == 0) {
    // setgroups and setgid must come before setuid, because once the user is changed the process
    // may no longer change its groups.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(fn(root, home));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Runs in the child against the read-only root with XDG_DATA_HOME pointed at the test home. It
// returns 1, 2 or 3 to tell the parent which check failed.
int LoadAsPlayer(const std::string& root, const std::string& home) {
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  SettingsValues values;
  SettingsFiles files = LoadSettingsFiles(root, values);
  // The per-user folder is named from game.TXT's Name value with the trailing ; comment dropped,
  // which gives "Tool Test".
  if (files.savesNote != "saves go to " + home + "/Tool Test (the game root cannot be written)") return 1;
  if (values.width != 1024 || files.settingsPath != home + "/Tool Test/Global/Settings.txt") return 2;
  values.width = 800;
  values.height = 600;
  return SaveSettingsFiles(files, values).empty() ? 0 : 3;
}

TEST(SavePlace, AReadOnlyRootHasItsSettingsInTheUsersFolder) {
  TempFolder root, home;
  root.Write("game.TXT", "Name = Tool Test ; // its folder\n");
  root.Write("Global/Settings.txt", "Resolution=1024*768\nshadow=1\n");
  root.Write("Global/Definitions.txt", "Difficulty=2\ndeadzone=0.3\n");
  // Root and Global lose write permission and the files become read-only, so the tool must fall
  // back to the per-user folder. home is opened to everyone so the unprivileged child can create
  // entries in it.
  for (const char* p : {"", "/Global"}) ASSERT_EQ(::chmod((root.path() + p).c_str(), 0555), 0);
  for (const char* f : {"/Global/Settings.txt", "/Global/Definitions.txt", "/game.TXT"})
    ASSERT_EQ(::chmod((root.path() + f).c_str(), 0444), 0);
  ASSERT_EQ(::chmod(home.path().c_str(), 0777), 0);
  EXPECT_EQ(AsPlayer(LoadAsPlayer, root.path(), home.path()), 0);
  for (const char* p : {"", "/Global"}) ::chmod((root.path() + p).c_str(), 0755);
  // The per-user copy was seeded from the game's Settings and then saved with 800*600, while the
  // game's own file keeps 1024*768.
  EXPECT_EQ(home.Read("Tool Test/Global/Settings.txt"), "Resolution=800*600\nshadow=1\n");
  EXPECT_EQ(root.Read("Global/Settings.txt"), "Resolution=1024*768\nshadow=1\n");
}

TEST(SavePlace, AWritableRootKeepsItsFiles) {
  TempFolder root;
  root.Write("Global/Settings.txt", "Resolution=1024*768\n");
  // A writable root is used in place: perUser is false, root is unchanged and there is no note to
  // show.
  const SavePlace place = ChooseSavePlace(root.path());
  EXPECT_FALSE(place.perUser);
  EXPECT_EQ(place.root, root.path());
  EXPECT_EQ(place.note, "");
}

}  // namespace
