#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST(RecordFile, MissingFileSavesAnEmptyDataSection) {
  std::filesystem::create_directories(Dir());
  CRecordFile r;
  r.Load("$\\rec\\missing.dat");
  EXPECT_TRUE(r.records.empty());
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(Read("missing.dat"), "[data]\n");
  CRecordFile never;
  EXPECT_TRUE(never.Save());  // nothing loaded: nothing written
}

// A process killed while saving leaves either the old or the new file, never a torn one.
TEST(RecordFile, KillDuringSaveKeepsAWholeFile) {
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "Key" + std::to_string(i) + "=1\n";
  Write("k.dat", "[data]\n" + big);
  CRecordFile r;
  r.Load("$\\rec\\k.dat");
  std::string one = "[data]\n", two = "[data]\n";
  for (int i = 0; i < 2000; ++i) {
    one += "Key" + std::to_string(i) + "=1.000000\n";
    two += "Key" + std::to_string(i) + "=2.000000\n";
  }
  ASSERT_TRUE(r.Save());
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
}
