// --profile on the demo, played headless by its shipped replay: the report's top entries
// are the demo's busiest scripts and types, and it names the slowest steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

struct Row {
  double self = 0, total = 0;
  unsigned long long calls = 0;
  std::string name;
};

// The rows of the table that follows the line starting with title.
std::vector<Row> Table(const std::string& report, const std::string& title) {
  std::vector<Row> rows;
  std::istringstream in(report.substr(report.find(title)));
  std::string line;
  std::getline(in, line);  // title
  std::getline(in, line);  // column heads
  while (std::getline(in, line) && !line.empty()) {
    std::istringstream cells(line);
    Row r;
    cells >> r.self >> r.total >> r.calls;
    std::getline(cells >> std::ws, r.name);
    rows.push_back(r);
  }
  return rows;
}

TEST(ProfileDemo, TopEntriesAreTheBusiestScripts) {
  TempRoot root;
  fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", root.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string out = root.Path() + "/profile.txt";
  GameRun run = RunOrvane(
      {"--root", root.Path(), "--headless", "--replay", root.Path() + "/Replays/win.rpl", "--profile", out}, {}, 120000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string report = root.Read("profile.txt");
  ASSERT_EQ(report.rfind("Orvane script profile: ", 0), 0u) << report;

  const std::vector<Row> functions = Table(report, "Script functions, by self time");
  const std::vector<Row> types = Table(report, "Object types (updates), by self time");
  ASSERT_GT(functions.size(), 20u);
  ASSERT_GT(types.size(), 10u);
  for (const std::vector<Row>* table : {&functions, &types}) {
    for (std::size_t i = 0; i < table->size(); ++i) {
      const Row& r = (*table)[i];
      EXPECT_LE(r.self, r.total + 1e-3) << r.name;
      if (i > 0) {
        EXPECT_GE((*table)[i - 1].self, r.self) << r.name;  // sorted
      }
    }
  }
  // Every bolt of the fighter is a weapon update each step: the busiest type by far, and
  // the one updated most.
  EXPECT_EQ(types.front().name, "weapon Bolt");
  for (const Row& r : types) EXPECT_LE(r.calls, types.front().calls) << r.name;
  // The scripts that run for every shot and missile, and the two scenes' starts (which
  // load the levels), lead the functions.
  auto rank = [&](const std::string& name) {
    for (std::size_t i = 0; i < functions.size(); ++i)
      if (functions[i].name == name) return static_cast<int>(i);
    return -1;
  };
  for (const char* busy : {"$\\World\\Weapons\\missile.script: OnStart", "$\\World\\Weapons\\shot.script: OnStart",
                           "$\\Scenes\\Flight.script: OnStart"}) {
    const int at = rank(busy);
    EXPECT_GE(at, 0) << busy << "\n" << report;
    EXPECT_LT(at, 8) << busy << "\n" << report;
  }
  const Row& shots = functions[static_cast<std::size_t>(std::max(rank("$\\World\\Weapons\\shot.script: OnStart"), 0))];
  EXPECT_GT(shots.calls, 500u);
  // Ten slowest steps, each with what ran in it.
  const std::size_t slow = report.find("The 10 slowest steps");
  ASSERT_NE(slow, std::string::npos);
  std::istringstream in(report.substr(slow));
  std::string line;
  int steps = 0, entries = 0;
  std::getline(in, line);
  while (std::getline(in, line)) (line.rfind("step ", 0) == 0 ? steps : entries) += 1;
  EXPECT_EQ(steps, 10);
  EXPECT_GE(entries, 10);
}

}  // namespace
