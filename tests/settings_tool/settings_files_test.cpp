// Finding the two files under a game root, reading them, and replacing both or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomic_write.h"
#include "folder_lookup.h"
#include "settings_files.h"
#include "temp_folder.h"

namespace {

// CRLF Settings against an LF Definitions file with a non-ASCII comment line: a save must keep
// each file's own line ends and bytes.
const char kSettings[] = "Resolution=1024*768\r\nfullscreen=0\r\nshadow=1\r\n";
const char kDefinitions[] = "// \xb3\xa3\xc1\xbf\nDifficulty=2\ndeadzone=0.3\n";

// FindNoCase returns an existing entry whatever its case, prefers the exact-case entry once both
// exist, and otherwise joins the name as given, even under a missing folder.
TEST(FolderLookup, IgnoresLetterCaseButPrefersTheExactName) {
  TempFolder root;
  root.Write("gLoBaL/SETTINGS.TXT", "x");
  EXPECT_EQ(FindNoCase(root.path(), "Global"), root.At("gLoBaL"));
  EXPECT_EQ(FindNoCase(root.At("gLoBaL"), "Settings.txt"), root.At("gLoBaL/SETTINGS.TXT"));
  EXPECT_EQ(FindNoCase(root.At("gLoBaL"), "Definitions.txt"), root.At("gLoBaL/Definitions.txt"));
  root.Write("gLoBaL/Settings.txt", "y");
  EXPECT_EQ(FindNoCase(root.At("gLoBaL"), "Settings.txt"), root.At("gLoBaL/Settings.txt"));
  EXPECT_EQ(FindNoCase(root.At("none"), "Settings.txt"), root.At("none/Settings.txt"));
}

// Only a path that does not exist counts as missing. A folder is unreadable and fills error, and f
// has no lines either way.
TEST(LineFile, ReadTellsMissingFromUnreadable) {
  TempFolder root;
  root.MakeFolder("folder");
  LineFile f;
  std::string error;
  EXPECT_EQ(ReadLineFile(root.At("nothing.txt"), f, error), ReadStatus::missing);
  EXPECT_EQ(ReadLineFile(root.At("folder"), f, error), ReadStatus::unreadable);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(f.lines.empty());
}

// b.txt did not exist and is created. a.txt is replaced but keeps its 0640 mode, and no temporary
// file or journal remains beside them.
TEST(AtomicWrite, ReplacesAllFilesAndKeepsTheirPermissions) {
  TempFolder root;
  root.Write("a.txt", "old a");
  ASSERT_EQ(::chmod(root.At("a.txt").c_str(), 0640), 0);
  EXPECT_EQ(WriteFilesAtomically({{root.At("a.txt"), "new a"}, {root.At("b.txt"), "new b"}}), "");
  EXPECT_EQ(root.Read("a.txt"), "new a");
  EXPECT_EQ(root.Read("b.txt"), "new b");
  struct stat st;
  ASSERT_EQ(::stat(root.At("a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(root.Entries(""), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// There are two kinds of failure: a target that is a folder, and a target whose folder is missing.
// In both, a.txt must keep its old contents.
TEST(AtomicWrite, AFailureKeepsEveryOldFile) {
  TempFolder root;
  root.Write("a.txt", "old a");
  root.MakeFolder("b.txt");  // cannot be replaced by a file
  EXPECT_NE(WriteFilesAtomically({{root.At("a.txt"), "new a"}, {root.At("b.txt"), "new b"}}), "");
  EXPECT_NE(WriteFilesAtomically({{root.At("a.txt"), "new a"}, {root.At("none/c.txt"), "c"}}), "");
  EXPECT_EQ(root.Read("a.txt"), "old a");
  EXPECT_EQ(root.Entries(""), (std::vector<std::string>{"a.txt", "b.txt"}));  // no temporary files left
}

// The link stays a link and its target receives the new text, instead of the link being replaced
// by a regular file.
TEST(AtomicWrite, WritesThroughASymbolicLink) {
  TempFolder root;
  root.Write("real.txt", "old");
  ASSERT_EQ(::symlink("real.txt", root.At("link.txt").c_str()), 0);
  EXPECT_EQ(WriteFilesAtomically({{root.At("link.txt"), "new"}}), "");
  EXPECT_EQ(root.Read("real.txt"), "new");
  struct stat st;
  ASSERT_EQ(::lstat(root.At("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Lookup ignores case on both the folder and the file names. Saving writes to the exact names
// found, so no second Global/Settings.txt appears.
TEST(SettingsFiles, LoadsAndSavesInAnyLetterCase) {
  TempFolder root;
  root.Write("global/SETTINGS.TXT", kSettings);
  root.Write("global/definitions.TXT", kDefinitions);
  SettingsValues values;
  SettingsFiles files = LoadSettingsFiles(root.path(), values);
  EXPECT_EQ(values.width, 1024);
  EXPECT_TRUE(values.shadow);
  EXPECT_FLOAT_EQ(values.difficulty, 2.0f);
  EXPECT_FLOAT_EQ(values.deadzone, 0.3f);
  values.fullscreen = true;
  values.deadzone = 0.5f;
  EXPECT_EQ(SaveSettingsFiles(files, values), "");
  EXPECT_EQ(root.Read("global/SETTINGS.TXT"), "Resolution=1024*768\r\nfullscreen=1\r\nshadow=1\r\n");
  // Numbers in Definitions are written with six decimals, so Difficulty=2 is written back as
  // 2.000000.
  EXPECT_EQ(root.Read("global/definitions.TXT"), "// \xb3\xa3\xc1\xbf\nDifficulty=2.000000\ndeadzone=0.500000\n");
  EXPECT_EQ(root.Entries("global"), (std::vector<std::string>{"SETTINGS.TXT", "definitions.TXT"}));
}

// A missing Definitions file leaves the initial 1.0 and 0.2. Since it has no lines, no key is
// rewritten, and the save creates it empty.
TEST(SettingsFiles, MissingFilesGiveTheInitialValuesAndAreWrittenEmpty) {
  TempFolder root;
  root.Write("Global/Settings.txt", kSettings);
  SettingsValues values;
  SettingsFiles files = LoadSettingsFiles(root.path(), values);
  EXPECT_EQ(files.definitionsStatus, ReadStatus::missing);
  EXPECT_FLOAT_EQ(values.difficulty, 1.0f);
  EXPECT_FLOAT_EQ(values.deadzone, 0.2f);
  EXPECT_EQ(values.width, 1024);  // the file that was read still counts
  EXPECT_EQ(SaveSettingsFiles(files, values), "");
  EXPECT_EQ(root.Read("Global/Definitions.txt"), "");
}

// Without a Global folder the initial values are 800x600 with shadow off. The save returns an
// error and creates nothing in the root.
TEST(SettingsFiles, NoGlobalFolderMeansNothingIsWritten) {
  TempFolder root;
  SettingsValues values;
  SettingsFiles files = LoadSettingsFiles(root.path(), values);
  EXPECT_EQ(values.width, 800);
  EXPECT_EQ(values.height, 600);
  EXPECT_FALSE(values.shadow);
  EXPECT_NE(SaveSettingsFiles(files, values), "");
  EXPECT_TRUE(root.Entries("").empty());
}

// A Definitions path that is a folder is unreadable. The save therefore refuses as a whole, names
// that file, and does not write Settings either.
TEST(SettingsFiles, AnUnreadableFileIsNeverOverwritten) {
  TempFolder root;
  root.Write("Global/Settings.txt", kSettings);
  root.MakeFolder("Global/Definitions.txt");
  SettingsValues values;
  SettingsFiles files = LoadSettingsFiles(root.path(), values);
  EXPECT_EQ(files.definitionsStatus, ReadStatus::unreadable);
  values.fullscreen = true;
  std::string error = SaveSettingsFiles(files, values);
  EXPECT_NE(error.find("Definitions.txt"), std::string::npos) << error;
  EXPECT_EQ(root.Read("Global/Settings.txt"), kSettings);
}

// A save killed after any of its steps leaves, once the tool starts again, both files old
// or both new, and no temporary file or journal lying about.
int g_killAt = 0;

// Each round forks a child whose step hook kills it with SIGKILL at the chosen step. The parent
// then loads the same root, and that load must finish or undo the interrupted save.
TEST(SettingsFiles, ASaveKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
  const std::string newSettings = "Resolution=1024*768\r\nfullscreen=1\r\nshadow=1\r\n";
  const std::string newDefinitions = "// \xb3\xa3\xc1\xbf\nDifficulty=2.000000\ndeadzone=0.500000\n";
  // Steps: two temporaries, the journal, two renames, the journal removed.
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    TempFolder root;
    root.Write("Global/Settings.txt", kSettings);
    root.Write("Global/Definitions.txt", kDefinitions);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The hook lambda captures nothing, so the step reaches it through this global. After fork,
      // the global belongs to the child alone.
      g_killAt = step;
      SetAtomicWriteStepHook([](int s) {
        if (s == g_killAt) ::kill(::getpid(), SIGKILL);
      });
      SettingsValues values;
      SettingsFiles files = LoadSettingsFiles(root.path(), values);
      values.fullscreen = true;
      values.deadzone = 0.5f;
      SaveSettingsFiles(files, values);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by SIGKILL shows the hook fired at this step. A normal exit would mean the save never
    // reached it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    SettingsValues values;
    SettingsFiles files = LoadSettingsFiles(root.path(), values);
    EXPECT_EQ(files.readError, "");
    // Steps 1 and 2 die before the journal exists, so the old contents must remain. Steps 3 to 6
    // must end with both new files.
    bool saved = step >= 3;  // from the committed journal on, the save completes
    EXPECT_EQ(root.Read("Global/Settings.txt"), saved ? newSettings : std::string(kSettings));
    EXPECT_EQ(root.Read("Global/Definitions.txt"), saved ? newDefinitions : std::string(kDefinitions));
    // Either way, loading must clear the temporary files and the journal, leaving only the two
    // files.
    EXPECT_EQ(root.Entries("Global"), (std::vector<std::string>{"Definitions.txt", "Settings.txt"}));
  }
}

// Files of the game root that are not text files are refused, never read for ever.
TEST(LineFile, DevicesAndFifosAreUnreadable) {
  // A FIFO blocks a read until a writer appears, and /dev/zero never reaches end of file, so both
  // must be refused instead of read.
  TempFolder root;
  ASSERT_EQ(::mkfifo(root.At("fifo").c_str(), 0644), 0);
  LineFile f;
  std::string error;
  EXPECT_EQ(ReadLineFile(root.At("fifo"), f, error), ReadStatus::unreadable);
  EXPECT_EQ(ReadLineFile("/dev/zero", f, error), ReadStatus::unreadable);
}

}  // namespace
