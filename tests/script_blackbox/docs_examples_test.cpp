// Every script example of the guides runs as written. An example is a fenced block
// "```script" in docs/*.md; it becomes the GameMain.script of a fresh game root (made by
// `orvane --new`), with the blocks "```script PATH" of the same guide written beside
// it. Each must check clean and run headless without a report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

struct Block {
  std::string path;  // empty: a GameMain.script example
  std::string text;
  int line = 0;      // where it starts in the guide
};

struct Guide {
  std::string name;
  std::vector<Block> blocks;
};

std::vector<Guide> Guides() {
  std::vector<Guide> guides;
  std::filesystem::path docs = std::filesystem::path(std::getenv("ORVANE_SOURCE_DIR")) / "docs";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(docs))
    if (e.path().extension() == ".md") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Guide g{f.filename().string(), {}};
    std::ifstream in(f);
    std::string l;
    Block* open = nullptr;
    for (int n = 1; std::getline(in, l); ++n) {
      if (open) {
        if (l == "```") open = nullptr;
        else open->text += l + "\n";
      } else if (l.rfind("```script", 0) == 0) {
        std::string path = l.size() > 10 ? l.substr(10) : "";
        open = &g.blocks.emplace_back(Block{path, "", n});
      }
    }
    if (!g.blocks.empty()) guides.push_back(std::move(g));
  }
  return guides;
}

TEST(DocsExamples, EveryScriptExampleChecksCleanAndRuns) {
  int examples = 0;
  for (const Guide& g : Guides()) {
    for (const Block& example : g.blocks) {
      if (!example.path.empty()) continue;
      ++examples;
      std::string where = g.name + ":" + std::to_string(example.line);
      TempRoot parent;
      std::string root = parent.Path() + "/game";
      ASSERT_EQ(RunOrvane({"--new", root}).exitCode, 0);
      parent.Write("game/Global/GameMain.script", example.text);
      for (const Block& extra : g.blocks)
        if (!extra.path.empty()) parent.Write("game/" + extra.path, extra.text);

      GameRun check = RunOrvane({"--check", "--root", root});
      EXPECT_EQ(check.exitCode, 0) << where << "\n" << check.stdoutText;
      EXPECT_NE(check.stdoutText.find(" 0 failed, 0 error(s), 0 warning(s)"), std::string::npos)
          << where << "\n" << check.stdoutText;
      GameRun run = RunOrvane({"--root", root, "--headless", "--steps", "200"});
      EXPECT_EQ(run.exitCode, 0) << where << "\n" << run.stderrText;
      EXPECT_EQ(run.stderrText, "") << where;  // headless, every report goes there
    }
  }
  EXPECT_GE(examples, 4);  // the guides do have examples: the extraction found them
}

}  // namespace
