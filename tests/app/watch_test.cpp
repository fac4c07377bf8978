// orvane --watch: files edited under a running headless game, as a game maker edits them,
// and what the game says about each over the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

// The scene reports its version, its start number and how often the main script
// started; its unit reports its armor; a thread ticks while the scene runs.
std::string LevelScript(const std::string& version) {
  return "[OnStart]\nReportMsg(\"scene " + version + "\",input0,Starts)\n"
         "Scene.LoadUnitsFromDir(\"$\\Units\",\"units.txt\")\n"
         "Scene.LoadFormationsFromDir(\"$\\Units\",\"formations.txt\")\n"
         "Scene.CreateFormation(\"f\",\"Pair\",2,0,0,0,0,0,0)\n"
         "StartThread(Tick,Tick)\n"
         "[Tick]\nwhile(1)\nwait(10)\nReportMsg(\"tick " + version + "\")\nend\n";
}

std::string MainScript(const std::string& version) {
  return "[OnStart]\nStarts := Starts + 1\nReportMsg(\"main " + version + "\",Starts)\n"
         "Frame.StartScene(\"$\\Scenes\\Level.script\",7)\n";
}

std::string Units(int armor) {
  return "[Dart]\narmor=" + std::to_string(armor) + "\nRadius=10\nscript=dart.script\n";
}

struct WatchedRoot {
  WatchedRoot() {
    root.Write("Global/Settings.txt", "Resolution=640*480\n");
    root.Write("Global/Definitions.txt", "[game]\n");
    root.Write("Global/Record.dat", "[data]\n");
    root.Write("Global/GlobalFonts.txt", "// none\n");
    root.Write("Global/ExtraGlobalVariables.dat", "[game]\nStarts\n");
    root.Write("Global/GameMain.script", MainScript("v1"));
    root.Write("Scenes/Level.script", LevelScript("v1"));
    root.Write("Units/units.txt", Units(20));
    root.Write("Units/dart.script", "[OnStart]\nReportMsg(\"armor\",Unit.Armor)\n");
    root.Write("Units/formations.txt", "[Pair]\nunit1=Dart\nscript=pair.script\n");
    root.Write("Units/pair.script", "[OnStart]\nFormation.CreateUnitSimple(1)\n");
  }
  TempRoot root;
};

bool Has(const std::vector<std::string>& messages, const std::string& m, std::size_t from = 0) {
  return std::find(messages.begin() + static_cast<long>(std::min(from, messages.size())), messages.end(), m) !=
         messages.end();
}

// One run, one edit after another, each made once the game has shown the last one took:
// the scene script (the scene restarts, the main script's state stays), a data file
// (the scene restarts with the new data), a script with an error (nothing restarts, the
// scene runs on), then the main script with the scene fixed (the game restarts).
TEST(Watch, EditsUnderARunningGame) {
  WatchedRoot g;
  int phase = 0;
  std::size_t mark = 0;  // messages before the last edit
  auto edit = [&](const GameRun& run, const std::string& file, const std::string& text) {
    mark = run.messages.size();
    g.root.Write(file, text);
    ++phase;
  };
  GameRun run = RunOrvaneWith({"--root", g.root.Path(), "--headless", "--watch"}, [&](const GameRun& run) {
    const std::string& m = run.messages.back();
    if (phase == 0 && m == "armor,20.000000,") {
      edit(run, "Scenes/Level.script", LevelScript("v2"));
    } else if (phase == 1 && m == "armor,20.000000,") {
      edit(run, "Units/units.txt", Units(35));
    } else if (phase == 2 && m == "armor,35.000000,") {
      edit(run, "Scenes/Level.script", "[OnStart]\nif(1\nReportMsg(\"never\")\n");
    } else if (phase == 3 && m == "tick v2," && Has(run.messages, "watch: Scenes/Level.script has errors; the running version stays", mark)) {
      g.root.Write("Scenes/Level.script", LevelScript("v3"));
      edit(run, "Global/GameMain.script", MainScript("v2"));
    } else if (phase == 4 && m == "tick v3,") {
      return true;
    }
    return false;
  }, {}, 60000);
  const std::vector<std::string>& m = run.messages;
  ASSERT_EQ(phase, 4) << testing::PrintToString(m) << run.stderrText;
  auto at = [&](const std::string& text) {
    return static_cast<long>(std::find(m.begin(), m.end(), text) - m.begin());
  };
  auto last = [&](const std::string& text) {
    return static_cast<long>(m.rend() - std::find(m.rbegin(), m.rend(), text)) - 1;
  };
  // The scene script: the scene restarts with its start number; the main script ran once.
  EXPECT_LT(at("scene v1,7.000000,1.000000,"), at("watch: Scenes/Level.script changed; the scene restarts"));
  EXPECT_LT(at("watch: Scenes/Level.script changed; the scene restarts"), at("scene v2,7.000000,1.000000,"));
  // The data file: read again, so the unit has the new armor.
  EXPECT_LT(at("scene v2,7.000000,1.000000,"), at("watch: Units/units.txt changed; the scene restarts"));
  EXPECT_LT(at("watch: Units/units.txt changed; the scene restarts"), at("armor,35.000000,"));
  // The error: its line and text, and the running version goes on.
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const std::string& s) { return s.rfind("Scenes/Level.script:", 0) == 0; }))
      << testing::PrintToString(m);
  EXPECT_FALSE(Has(m, "never"));
  // The main script: the game restarts, its variables afresh, with the fixed scene.
  EXPECT_LT(at("watch: Global/GameMain.script changed; the game restarts"), at("main v2,1.000000,"));
  EXPECT_LT(at("main v2,1.000000,"), last("scene v3,7.000000,1.000000,"));
  EXPECT_EQ(std::count(m.begin(), m.end(), "main v1,1.000000,"), 1);
}

// Files the game never read (an editor's backup, a new note) change nothing.
TEST(Watch, FilesTheGameNeverReadAreLeftAlone) {
  WatchedRoot g;
  bool written = false;
  int ticks = 0;
  GameRun run = RunOrvaneWith({"--root", g.root.Path(), "--headless", "--watch"}, [&](const GameRun& run) {
    if (run.messages.back() != "tick v1,") return false;
    if (!written) {
      g.root.Write("Scenes/Level.script~", "garbage");
      g.root.Write("Notes/todo.txt", "more darts");
      written = true;
    }
    return ++ticks == 6;
  }, {}, 30000);
  EXPECT_EQ(ticks, 6) << testing::PrintToString(run.messages);
  EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), "scene v1,7.000000,1.000000,"), 1);
  for (const std::string& m : run.messages) EXPECT_EQ(m.rfind("watch:", 0), std::string::npos) << m;
}

}  // namespace
