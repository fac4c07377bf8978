// Every step of docs/tutorial.md is a game root under docs/tutorial/: each checks clean,
// runs headless without a report, and (once the world simulation is built) shows what
// its step adds over the debug link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

bool WorldBuilt() {
  GameRun run = RunOrvane({"--list-api", "Scene.CreateFormation"});
  return run.stdoutText.find("not built yet") == std::string::npos;
}

bool Has(const std::vector<std::string>& messages, const std::string& m) {
  return std::find(messages.begin(), messages.end(), m) != messages.end();
}

TEST(Tutorial, EveryStepChecksCleanAndRunsAndShowsItsStep) {
  struct Step {
    const char* root;
    std::vector<std::string> shows;  // link messages the step must send
  } steps[] = {
      {"1-formation", {"formation,2.000000,"}},
      {"2-weapon", {"hit,10.000000,", "hit,0.000000,"}},
      {"3-explosion", {"hit,10.000000,", "destroyed,"}},
      {"4-hud", {"destroyed,50.000000,", "destroyed,100.000000,"}},
  };
  const bool world = WorldBuilt();
  for (const Step& s : steps) {
    TempRoot root;  // a copy: the run saves its record file at the end
    fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "docs" / "tutorial" / s.root, root.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    GameRun check = RunOrvane({"--check", "--root", root.Path()});
    EXPECT_EQ(check.exitCode, 0) << s.root << "\n" << check.stdoutText;
    EXPECT_NE(check.stdoutText.find(" 0 failed, 0 error(s), 0 warning(s)"), std::string::npos)
        << s.root << "\n" << check.stdoutText;
    GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "900"});
    EXPECT_EQ(run.exitCode, 0) << s.root;
    EXPECT_EQ(run.stderrText, "") << s.root;  // headless, every report goes there
    if (!world) continue;
    for (const std::string& m : s.shows) EXPECT_TRUE(Has(run.messages, m)) << s.root << ": " << m;
  }
}

// The guide shows a file of a step as a line "`STEP/PATH`:" and a fenced block; the
// block must be the file as it is, so the guide and the roots never drift apart.
TEST(Tutorial, GuideShowsTheFilesAsTheyAre) {
  fs::path docs = fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "docs";
  std::ifstream guide(docs / "tutorial.md");
  ASSERT_TRUE(guide.good());
  std::string line, file, block;
  bool open = false;
  int shown = 0;
  while (std::getline(guide, line)) {
    if (open) {
      if (line != "```") {
        block += line + "\n";
        continue;
      }
      open = false;
      std::ifstream in(docs / "tutorial" / file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_TRUE(in.good()) << file;
      EXPECT_EQ(block, text.str()) << file;
      ++shown;
      file.clear();
    } else if (line == "```" && !file.empty()) {
      open = true;
      block.clear();
    } else if (line.size() > 3 && line.front() == '`' && line.ends_with("`:")) {
      file = line.substr(1, line.size() - 3);
    } else if (!line.empty()) {
      file.clear();
    }
  }
  EXPECT_GT(shown, 0);
}

}  // namespace
