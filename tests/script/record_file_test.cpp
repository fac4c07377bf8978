#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/config_file.h"
#include "data/record_file.h"
#include "script_env.h"

namespace {

std::string Dir() { return script_test::Root() + "/rec"; }

void Write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(Dir());
  std::ofstream(Dir() + "/" + name, std::ios::binary) << text;
}

std::string Read(const std::string& name) {
  std::ifstream in(Dir() + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Temporary files a save of `name` left beside it.
std::vector<std::string> TemporariesOf(const std::string& name) {
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(Dir()))
    if (e.path().filename().string().rfind(name + ".tmp", 0) == 0) left.push_back(e.path().filename());
  return left;
}

}  // namespace

TEST(RecordFile, LoadAndSave) {
  Write("a.dat", "// scores\n[data]\nStage = 3 ; // reached\n\nnokey\nHigh=100\nBad=abc\nHigh=7\n[other]\nx=1\n");
  CRecordFile r;
  r.Load("$\\rec\\a.dat");
  ASSERT_EQ(r.records.size(), 6u);  // one per raw line of the section
  EXPECT_EQ(r.records[0].name, "Stage");
  EXPECT_EQ(r.records[0].value, 3.0f);
  EXPECT_EQ(r.records[1].name, "");
  EXPECT_EQ(r.records[2].name, "");
  EXPECT_EQ(r.records[4].value, 0.0f);
  r.records[3].value = 16777217.0f;  // single precision
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(Read("a.dat"), "[data]\nStage=3.000000\nHigh=16777216.000000\nBad=0.000000\nHigh=7.000000\n");
}

// A game that changed nothing writes nothing: a missing file stays missing (a deleted
// save is not turned into an empty one), and a hand-written file keeps its every byte.
TEST(RecordFile, SaveWithoutChangesWritesNothing) {
  std::filesystem::create_directories(Dir());
  std::filesystem::remove(Dir() + "/missing.dat");
  script_test::Reset();
  CRecordFile r;
  r.Load("$\\rec\\missing.dat");
  EXPECT_TRUE(r.records.empty());
  ASSERT_TRUE(r.Save());
  EXPECT_FALSE(std::filesystem::exists(Dir() + "/missing.dat"));
  EXPECT_TRUE(script_test::Errors().empty());  // no save yet is no fault
  CRecordFile never;
  EXPECT_TRUE(never.Save());  // nothing loaded: nothing written

  const std::string handWritten = "// best scores\n[data]\nStage = 3 ; // reached\nHigh=100\n[notes]\nkeep\n";
  Write("same.dat", handWritten);
  CRecordFile same;
  same.Load("$\\rec\\same.dat");
  same.records[1].value = 100.0f;  // written, but to the value it had
  ASSERT_TRUE(same.Save());
  EXPECT_EQ(Read("same.dat"), handWritten);
  EXPECT_TRUE(TemporariesOf("same.dat").empty());
}

// Two copies of a game on one folder: each save writes only what its own run changed,
// into the file as the other left it.
TEST(RecordFile, TwoGamesOnOneFolderKeepEachOthersChanges) {
  Write("two.dat", "[data]\nHigh=100\nStage=1\nlap=5\nLap=6\n");
  CRecordFile first, second;
  first.Load("$\\rec\\two.dat");
  second.Load("$\\rec\\two.dat");
  first.records[0].value = 2580.0f;  // a new best score
  first.records[3].value = 7.0f;     // the second of two records named alike
  ASSERT_TRUE(first.Save());
  ASSERT_TRUE(second.Save());  // idle on its title: changes nothing, writes nothing
  EXPECT_EQ(Read("two.dat"), "[data]\nHigh=2580.000000\nStage=1.000000\nlap=5.000000\nLap=7.000000\n");
  second.records[1].value = 2.0f;  // this one reached stage 2, and set lap: still its own
  second.records[2].value = 9.0f;
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(Read("two.dat"), "[data]\nHigh=2580.000000\nStage=2.000000\nlap=9.000000\nLap=7.000000\n");
  // A record this run changed that the file no longer holds (edited away meanwhile) is
  // added after the others.
  Write("two.dat", "[data]\nStage=4\n");
  first.records[0].value = 3000.0f;
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(Read("two.dat"), "[data]\nStage=4.000000\nHigh=3000.000000\nLap=7.000000\n");
  EXPECT_TRUE(TemporariesOf("two.dat").empty());
}

// A line over 511 characters ends the reading. What follows it is not the game's to
// drop: the save writes the records and then every byte from that line on, as it was.
TEST(RecordFile, LinesAfterAnOverLongLineAreKeptByteForByte) {
  const std::string unread = std::string(600, 'x') + "\nBest=2580\r\nName=7 // kept\n\n[other]\nno line end";
  Write("long.dat", "[data]\nStage=1\nRuns=3\n" + unread);
  script_test::Reset();
  CRecordFile r;
  r.Load("$\\rec\\long.dat");
  ASSERT_EQ(r.records.size(), 2u);
  ASSERT_EQ(script_test::Errors().size(), 1u);  // named once, at its line
  EXPECT_NE(script_test::Errors()[0].find("line 4 is longer than 511"), std::string::npos) << script_test::Errors()[0];
  r.records[1].value = 4.0f;
  script_test::Reset();
  ASSERT_TRUE(r.Save());
  EXPECT_TRUE(script_test::Errors().empty());
  EXPECT_EQ(Read("long.dat"), "[data]\nStage=1.000000\nRuns=4.000000\n" + unread);
  // Once the long line is mended, the records after it are there again.
  Write("long.dat", "[data]\nStage=1.000000\nRuns=4.000000\n" + unread.substr(601));
  CRecordFile mended;
  mended.Load("$\\rec\\long.dat");
  std::vector<std::string> names;
  for (const auto& rec : mended.records) names.push_back(rec.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Stage", "Runs", "Best", "Name", ""}));
  EXPECT_EQ(mended.records[2].value, 2580.0f);
  EXPECT_TRUE(TemporariesOf("long.dat").empty());
}

// A process killed while saving leaves either the old or the new file, never a torn one.
TEST(RecordFile, KillDuringSaveKeepsAWholeFile) {
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "Key" + std::to_string(i) + "=1.000000\n";
  Write("k.dat", "[data]\n" + big);
  CRecordFile r;
  r.Load("$\\rec\\k.dat");
  std::string one = "[data]\n", two = "[data]\n";
  for (int i = 0; i < 2000; ++i) {
    one += "Key" + std::to_string(i) + "=1.000000\n";
    two += "Key" + std::to_string(i) + "=2.000000\n";
  }
  for (int round = 0; round < 3; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (float v = 2.0f;; v = 3.0f - v) {
        for (auto& rec : r.records) rec.value = v;
        r.Save();
      }
    }
    usleep(30000 + round * 7000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string now = Read("k.dat");
    EXPECT_TRUE(now == one || now == two) << now.size();
  }
  // The next start finds no litter of the killed saves.
  CRecordFile next;
  next.Load("$\\rec\\k.dat");
  for (const auto& e : std::filesystem::directory_iterator(Dir()))
    EXPECT_EQ(e.path().filename().string().rfind("k.dat.tmp", 0), std::string::npos) << e.path();
}

namespace {

std::vector<std::string> TempFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos &&
        e.path().filename().string().rfind("k.dat", 0) != 0)
      names.push_back(e.path().filename());
  return names;
}

}  // namespace

// The saved file must read back whole: a line the reader would stop at loses every
// record after it. A record whose "%f" line would pass the limit keeps the line it had;
// a new value that cannot be written is reported, and the rest are saved.
TEST(RecordFile, RecordsAtTheLineLimitSurviveSaveAndReload) {
  // "name=" + "%f" of 1: the name fits when name + 9 characters is at most 511.
  const std::string fits(502, 'n'), tooLong(503, 'm'), midName(470, 'q');
  Write("limits.dat", "[data]\nfirst=1\n" + fits + "=1\n" + tooLong + "=1\nbig=3e38\nneg=-3.4e38\n" + midName +
                          "=3e38\nlast=7\n");
  CRecordFile r;
  r.Load("$\\rec\\limits.dat");
  ASSERT_EQ(r.records.size(), 7u);
  r.records[0].value = 2.0f;
  r.records[5].value = 2e38f;  // its line would pass the limit
  script_test::Reset();
  ASSERT_TRUE(r.Save());
  const auto& reports = script_test::Errors();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("qqqq"), std::string::npos) << reports[0];
  EXPECT_EQ(Read("limits.dat"), "[data]\nfirst=2.000000\n" + fits + "=1.000000\n" + tooLong + "=1\nbig=" +
                                    cfg::FloatToText(3e38f) + "\nneg=" + cfg::FloatToText(-3.4e38f) + "\n" + midName +
                                    "=3e38\nlast=7.000000\n");
  CRecordFile again;
  again.Load("$\\rec\\limits.dat");
  std::vector<std::string> names;
  for (const auto& rec : again.records) names.push_back(rec.name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", fits, tooLong, "big", "neg", midName, "last"}));
  EXPECT_EQ(again.records.back().value, 7.0f);
  EXPECT_EQ(again.records[5].value, 3e38f);
  EXPECT_TRUE(TemporariesOf("limits.dat").empty());
}

// A save killed before its rename leaves a temporary file; the next start removes it.
TEST(RecordFile, StartRemovesTemporariesOfKilledSaves) {
  Write("t.dat", "[data]\na=1\n");
  Write("t.dat.tmpAb12Cd", "half a save");
  Write("t.dat.tmpxyz", "not ours: the suffix is too short");
  Write("other.dat.tmpAb12Cd", "another file's");
  Write("gone.dat.tmpAb12Cd", "the first save of a game, killed");
  CRecordFile r, gone;
  r.Load("$\\rec\\t.dat");
  gone.Load("$\\rec\\gone.dat");
  std::vector<std::string> left = TempFilesIn(Dir());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.dat.tmpAb12Cd", "t.dat.tmpxyz"}));
  EXPECT_EQ(r.records.size(), 1u);
}

// A record file that is a symbolic link stays one: the file it points to gets the records.
TEST(RecordFile, SaveThroughASymbolicLinkReplacesItsTarget) {
  Write("real.dat", "[data]\nscore=1\n");
  std::filesystem::remove(Dir() + "/link.dat");
  std::filesystem::create_symlink("real.dat", Dir() + "/link.dat");
  CRecordFile r;
  r.Load("$\\rec\\link.dat");
  ASSERT_EQ(r.records.size(), 1u);
  r.records[0].value = 5.0f;
  ASSERT_TRUE(r.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(Dir() + "/link.dat"));
  EXPECT_EQ(Read("real.dat"), "[data]\nscore=5.000000\n");
}

// A link to a file that is not a record file (someone else's file, a device, a FIFO) is
// never written through, nor replaced, even when the link is pointed there while the
// game runs and has records to save.
TEST(RecordFile, LinksToForeignFilesAreNeverOverwritten) {
  Write("notes.txt", "my own notes\n");
  Write("real2.dat", "[data]\nscore=1\n");
  ASSERT_EQ(::mkfifo((Dir() + "/fifo").c_str(), 0644), 0);
  for (const char* target : {"notes.txt", "fifo"}) {
    SCOPED_TRACE(target);
    std::filesystem::remove(Dir() + "/foreign.dat");
    std::filesystem::create_symlink(target, Dir() + "/foreign.dat");
    CRecordFile idle;
    idle.Load("$\\rec\\foreign.dat");
    EXPECT_TRUE(idle.Save());  // nothing to save
    std::filesystem::remove(Dir() + "/foreign.dat");
    std::filesystem::create_symlink("real2.dat", Dir() + "/foreign.dat");
    CRecordFile r;
    r.Load("$\\rec\\foreign.dat");
    ASSERT_EQ(r.records.size(), 1u);
    r.records[0].value = 5.0f;
    std::filesystem::remove(Dir() + "/foreign.dat");
    std::filesystem::create_symlink(target, Dir() + "/foreign.dat");
    script_test::Reset();
    EXPECT_FALSE(r.Save());
    EXPECT_EQ(script_test::Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(Dir() + "/foreign.dat"));
  }
  EXPECT_EQ(Read("notes.txt"), "my own notes\n");
  EXPECT_EQ(Read("real2.dat"), "[data]\nscore=1\n");
  EXPECT_TRUE(std::filesystem::is_fifo(Dir() + "/fifo"));
  // Nor is a FIFO standing where the record file should be.
  std::filesystem::remove(Dir() + "/foreign.dat");
  Write("foreign.dat", "[data]\nscore=1\n");
  CRecordFile r;
  r.Load("$\\rec\\foreign.dat");
  r.records[0].value = 5.0f;
  std::filesystem::remove(Dir() + "/foreign.dat");
  std::filesystem::rename(Dir() + "/fifo", Dir() + "/foreign.dat");
  EXPECT_FALSE(r.Save());
  EXPECT_TRUE(std::filesystem::is_fifo(Dir() + "/foreign.dat"));
  std::filesystem::remove(Dir() + "/foreign.dat");
  EXPECT_TRUE(TemporariesOf("foreign.dat").empty());
}
