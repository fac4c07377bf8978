// Where a game's saves go when its root cannot be written (a read-only folder, a zip
// archive), seen as a player sees it: what the game reads back at its next start, what
// the console says, and what the link reports.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/temp_root.h"
#include "support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

// The game counts its starts in a record and reports it with the settings tool's
// difficulty. Names are in other letter cases than the engine asks for.
const std::vector<zip_writer::Entry> kGame = {
    {"Game.txt", "// the player's name for it\nName=Saves Test\n"},
    {"GLOBAL/gamemain.SCRIPT",
     "[OnStart]\nrecord.Best := record.Best + 1\nReportMsg(\"best\",record.Best,Difficulty)\nFrame.QuitGame()\n"},
    {"GLOBAL/record.DAT", "[data]\nBest=0.000000\n"},
    {"GLOBAL/settings.TXT", "Resolution=800*600\nshadow=1\n"},
    {"GLOBAL/definitions.TXT", "Difficulty=1\nLives=3\n"},
};

void WriteGame(const TempRoot& root) {
  for (const auto& [name, bytes] : kGame) root.Write(name, bytes);
}

// Permissions bind no root: a test run as root plays the game as nobody.
std::vector<std::string> PlayerEnv(const std::string& dataHome) {
  std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome};
  if (::geteuid() == 0) env.push_back(std::string(kRunAsVariable) + "=65534");
  return env;
}

// Folders the player may read and not write, or (open) read and write.
void SetWritable(const std::string& root, bool writable) {
  const auto folders = writable ? fs::perms::all : fs::perms::owner_read | fs::perms::owner_exec |
                                                       fs::perms::group_read | fs::perms::group_exec |
                                                       fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(root, folders);
  for (const auto& e : fs::recursive_directory_iterator(root))
    fs::permissions(e.path(), e.is_directory() ? folders : fs::perms::owner_read | fs::perms::owner_write |
                                                               fs::perms::group_read | fs::perms::others_read);
}

class ReadOnlyRoot {
 public:
  ReadOnlyRoot() {
    WriteGame(root);
    SetWritable(root.Path(), false);
    SetWritable(home.Path(), true);
  }
  ~ReadOnlyRoot() { SetWritable(root.Path(), true); }
  GameRun Run(const std::vector<std::string>& args) const { return RunOrvane(args, PlayerEnv(home.Path())); }
  std::string Saved(const std::string& file) const { return home.Read("Saves Test/Global/" + file); }

  TempRoot root, home;
};

bool Has(const std::vector<std::string>& messages, const std::string& m) {
  return std::find(messages.begin(), messages.end(), m) != messages.end();
}

TEST(Saves, AReadOnlyRootSavesInTheUsersFolderAndReadsThemBack) {
  ReadOnlyRoot r;
  const std::string where = "saves go to " + r.home.Path() + "/Saves Test (the game root cannot be written)";
  GameRun first = r.Run({"--root", r.root.Path(), "--headless"});
  EXPECT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_TRUE(Has(first.messages, "best,1.000000,1.000000,")) << first.stderrText;
  EXPECT_NE(first.stderrText.find("orvane: " + where + "\n"), std::string::npos) << first.stderrText;
  EXPECT_EQ(r.root.Read("GLOBAL/record.DAT"), "[data]\nBest=0.000000\n");
  EXPECT_EQ(r.Saved("Record.dat"), "[data]\nBest=1.000000\n");
  // Seeded from the game's own copies; the settings tool edits the user's.
  EXPECT_EQ(r.Saved("Settings.txt"), "Resolution=800*600\nshadow=1\n");
  r.home.Write("Saves Test/Global/Definitions.txt", "Difficulty=3\nLives=99\n");

  GameRun second = r.Run({"--root", r.root.Path(), "--headless"});
  EXPECT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_TRUE(Has(second.messages, "best,2.000000,3.000000,")) << second.stderrText;
  EXPECT_EQ(r.Saved("Record.dat"), "[data]\nBest=2.000000\n");

  // A newer game brings a record the player's copy lacks: it is there, the rest is the player's.
  SetWritable(r.root.Path(), true);
  r.root.Write("GLOBAL/record.DAT", "[data]\nBest=0.000000\nStage=5.000000\n");
  r.root.Write("GLOBAL/gamemain.SCRIPT", "[OnStart]\nReportMsg(\"stage\",record.Stage,record.Best)\nFrame.QuitGame()\n");
  SetWritable(r.root.Path(), false);
  GameRun newer = r.Run({"--root", r.root.Path(), "--headless"});
  EXPECT_EQ(newer.exitCode, 0) << newer.stderrText;
  EXPECT_TRUE(Has(newer.messages, "stage,5.000000,2.000000,")) << newer.stderrText;
  EXPECT_EQ(r.Saved("Record.dat"), "[data]\nBest=2.000000\n");

  GameRun check = r.Run({"--root", r.root.Path(), "--check"});
  EXPECT_NE(check.stdoutText.find(where + "\n"), std::string::npos) << check.stdoutText;
}

TEST(Saves, AFailedSaveSaysWhereAndWhyAndFailsTheRun) {
  ReadOnlyRoot r;
  r.home.Write("taken", "a file where the user's folder would be\n");
  GameRun run = RunOrvane({"--root", r.root.Path(), "--headless"}, PlayerEnv(r.home.Path() + "/taken"));
  EXPECT_EQ(run.exitCode, 1) << run.stderrText;
  EXPECT_TRUE(Has(run.messages, "best,1.000000,1.000000,")) << run.stderrText;  // the game's own records
  EXPECT_NE(run.stderrText.find("orvane: saves cannot be kept (the game root cannot be written): " + r.home.Path() +
                                "/taken/Saves Test/Global cannot be made"),
            std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("record file not saved: " + r.root.Path() + "/GLOBAL/record.DAT: "), std::string::npos)
      << run.stderrText;
  EXPECT_EQ(r.root.Read("GLOBAL/record.DAT"), "[data]\nBest=0.000000\n");
}

TEST(Saves, AZippedRootRunsAsItsFolderAndNeverWritesTheArchive) {
  TempRoot folder, home, shelf;
  WriteGame(folder);
  GameRun plain = RunOrvane({"--root", folder.Path(), "--headless"}, {"XDG_DATA_HOME=" + home.Path()});
  EXPECT_EQ(plain.exitCode, 0) << plain.stderrText;
  EXPECT_TRUE(Has(plain.messages, "best,1.000000,1.000000,")) << plain.stderrText;

  const std::string zip = zip_writer::Zip(kGame);
  shelf.Write("game.zip", zip);
  const std::string archive = shelf.Path() + "/game.zip";
  GameRun zipped = RunOrvane({"--root", archive, "--headless"}, {"XDG_DATA_HOME=" + home.Path()});
  EXPECT_EQ(zipped.exitCode, 0) << zipped.stderrText;
  EXPECT_EQ(zipped.messages, plain.messages);
  EXPECT_NE(zipped.stderrText.find("orvane: saves go to " + home.Path() + "/Saves Test (the game root is an archive)"),
            std::string::npos)
      << zipped.stderrText;

  GameRun again = RunOrvane({"--root", archive, "--headless"}, {"XDG_DATA_HOME=" + home.Path()});
  EXPECT_TRUE(Has(again.messages, "best,2.000000,1.000000,")) << again.stderrText;
  EXPECT_EQ(shelf.Read("game.zip"), zip);
  EXPECT_EQ(home.Read("Saves Test/Global/Record.dat"), "[data]\nBest=2.000000\n");

  // The check reads the zip as the folder, and says where saves go.
  GameRun folderCheck = RunOrvane({"--check", "--root", folder.Path()}, {"XDG_DATA_HOME=" + home.Path()});
  GameRun zipCheck = RunOrvane({"--check", "--root", archive}, {"XDG_DATA_HOME=" + home.Path()});
  std::string expected = folderCheck.stdoutText;
  ASSERT_GT(expected.size(), 2u);
  expected.insert(expected.rfind('\n', expected.size() - 2) + 1,
                  "saves go to " + home.Path() + "/Saves Test (the game root is an archive)\n");
  EXPECT_EQ(zipCheck.stdoutText, expected);
  EXPECT_EQ(zipCheck.exitCode, folderCheck.exitCode);

  shelf.Write("broken.zip", zip.substr(0, zip.size() / 2));
  GameRun broken = RunOrvane({"--root", shelf.Path() + "/broken.zip", "--headless"});
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.stderrText.find("orvane: cannot enter game root '" + shelf.Path() + "/broken.zip': "),
            std::string::npos)
      << broken.stderrText;
}

// A player's folder holding the program and the zipped game beside it: started from
// anywhere with no options, the program plays that game.
TEST(Saves, AGameZipBesideTheProgramIsPlayedWithNoOptions) {
  TempRoot install, home, elsewhere;
  fs::copy_file(BuiltProgram("orvane"), install.Path() + "/orvane");
  install.Write("game.zip", zip_writer::Zip(kGame));
  GameRun run = RunProgramIn(install.Path() + "/orvane", elsewhere.Path(), {"--headless"},
                             {"XDG_DATA_HOME=" + home.Path()});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.messages, "best,1.000000,1.000000,")) << run.stderrText;
  EXPECT_EQ(home.Read("Saves Test/Global/Record.dat"), "[data]\nBest=1.000000\n");
}

}  // namespace
