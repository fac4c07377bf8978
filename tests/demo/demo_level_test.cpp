// The demo game as a player meets it: the level runs from start to boss without one
// report of broken data or script, and the title and the level are what the first
// frames show. The runs use copies of game/, so the record file in the tree stays as it
// is. With ORVANE_SHOTS_DIR set, the pictures are kept there (docs/ for the README:
// ORVANE_SHOTS_DIR=$PWD/docs ctest -R demo_tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

enum class Start { Title, Level, Boss };

// A copy of the demo game at 640 x 480. Its main script shows the title as it does, or
// starts the level at once (from its first wave, or with the number 2 straight at the
// boss) instead of waiting for a click on the title.
void CopyDemo(const TempRoot& root, Start start) {
  fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", root.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=1\ndeadzone=0.1\n");
  if (start != Start::Title)
    root.Write("Global/GameMain.script", std::string("[OnStart]\nFrame.LoadGlobalSoundFromDir(\"$\\Sounds\")\n") +
                                             "Frame.StartScene(\"$\\Scenes\\Level.script\"" +
                                             (start == Start::Boss ? ",2" : "") + ")\n");
}

bool WorldBuilt() {
  GameRun run = RunOrvane({"--list-api", "Scene.CreateFormation"});
  return run.stdoutText.find("not built yet") == std::string::npos;
}

// The link messages the level's scripts send on purpose; anything else is a report.
bool Expected(const std::string& m) {
  for (const char* p : {"level started,", "loop released,", "boss arrives,", "level command,",
                        "level over,"})
    if (m.rfind(p, 0) == 0) return true;
  return false;
}

TEST(DemoLevel, RunsHeadlessToTheBossWithoutAReport) {
  TempRoot root;
  CopyDemo(root, Start::Level);
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3000"}, {}, 60000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  std::vector<std::string> milestones;
  for (const std::string& m : run.Utf8()) {
    EXPECT_TRUE(Expected(m)) << m;
    if (m == "level started," || m == "loop released," || m == "boss arrives,") milestones.push_back(m);
  }
  EXPECT_EQ(milestones, (std::vector<std::string>{"level started,", "loop released,", "boss arrives,"}));
}

// The real main script, driven by one more thread: it presses Start (command 1, as the
// title's button does), lets the level set a score and sends the level the end it
// would get from the boss (2) or from the fighter (3). The level shows its banner,
// keeps a new best score in the record file and gives the title back.
TEST(DemoLevel, EndsBackOnTheTitleKeepingTheBestScore) {
  struct Case {
    int end;
    int score;
    const char* over;    // the level's last report
    const char* stored;  // HighScore in the record file afterwards
  } cases[] = {
      {2, 700, "level over,2.000000,700.000000,", "HighScore=700.000000"},
      {3, 0, "level over,3.000000,0.000000,", "HighScore=0.000000"},
  };
  for (const Case& c : cases) {
    TempRoot root;
    CopyDemo(root, Start::Title);
    std::string main = root.Read("Global/GameMain.script");
    const std::string hook = "StartThread(Bangs,Bangs)\n";
    ASSERT_NE(main.find(hook), std::string::npos);
    main.replace(main.find(hook), hook.size(), hook + "StartThread(Drive,Drive)\n");
    main += "\n[Drive]\nwait(5)\nFrame.Command(1)\nwait(60)\nScore := " + std::to_string(c.score) +
            "\nScene.Command(" + std::to_string(c.end) + ")\n";
    root.Write("Global/GameMain.script", main);
    GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "500"}, {}, 60000);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<std::string> seen;
    for (const std::string& m : run.Utf8())
      if (m.rfind("title shown", 0) == 0 || m.rfind("level", 0) == 0 || m.rfind("command,2", 0) == 0)
        seen.push_back(m);
    EXPECT_EQ(seen, (std::vector<std::string>{"title shown,", "level started,",
                                              "level command," + std::to_string(c.end) + ".000000,", c.over,
                                              "command,2.000000,987654336.000000,", "title shown,"}))
        << c.end;
    EXPECT_NE(root.Read("Global/Record.dat").find(c.stored), std::string::npos) << root.Read("Global/Record.dat");
  }
}

// A new player's first start, or a deleted or emptied save: the demo starts and runs as
// it does with its record file, from the defaults its scripts give, and leaves the file
// as it found it.
TEST(DemoLevel, StartsWithoutItsRecordFile) {
  TempRoot shipped;
  CopyDemo(shipped, Start::Title);
  const std::vector<std::string> args = {"--headless", "--steps", "300"};
  auto run = [&](const TempRoot& root) {
    std::vector<std::string> a = {"--root", root.Path()};
    a.insert(a.end(), args.begin(), args.end());
    return RunOrvane(a, {}, 60000);
  };
  const GameRun normal = run(shipped);
  ASSERT_EQ(normal.exitCode, 0) << normal.stderrText;
  ASSERT_FALSE(normal.messages.empty());
  for (const char* record : {static_cast<const char*>(nullptr), "", "[data]\n"}) {
    SCOPED_TRACE(record ? "\"" + std::string(record) + "\"" : "deleted");
    TempRoot root;
    CopyDemo(root, Start::Title);
    if (record) root.Write("Global/Record.dat", record);
    else fs::remove(root.Path() + "/Global/Record.dat");
    const GameRun started = run(root);
    EXPECT_EQ(started.exitCode, 0) << started.stderrText;
    EXPECT_EQ(started.stderrText, normal.stderrText);
    EXPECT_EQ(started.messages, normal.messages);
    if (record) EXPECT_EQ(root.Read("Global/Record.dat"), record);
    else EXPECT_FALSE(root.Exists("Global/Record.dat"));
  }
}

// The boss can be beaten: with the fighter on an autopilot (it flies under the nearest
// target its finder picks and never stops firing) and its armor left alone, the turrets
// fall, the body opens and falls, and the level is won with the boss's whole worth.
TEST(DemoLevel, AnAutopilotBeatsTheBoss) {
  if (!WorldBuilt()) GTEST_SKIP() << "the world simulation is not built yet";
  TempRoot root;
  CopyDemo(root, Start::Boss);
  std::string fighter = root.Read("World/Units/fighter.script");
  auto replace = [&](const std::string& what, const std::string& with) {
    ASSERT_NE(fighter.find(what), std::string::npos) << what;
    fighter.replace(fighter.find(what), what.size(), with);
  };
  replace("fire := CheckKeyDown(32)\n",
          "fire := 1\nTF.ScanTarget()\nif(TF.TargetCount > 0)\n"
          "dx := Max(-1,Min(1,(TF.FirstTargetPosX - Position.X) / 10))\nend\n");
  replace("Unit.DefaultOnHit(input4)\n", "");
  root.Write("World/Units/fighter.script", fighter);
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "4000"}, {}, 60000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  std::vector<std::string> story;
  for (const std::string& m : run.Utf8())
    if (m.rfind("fire,", 0) != 0) story.push_back(m);
  // Turrets 150 + 150, the body 900.
  EXPECT_EQ(story, (std::vector<std::string>{"level started,", "loop released,", "boss arrives,",
                                             "level command,2.000000,", "level over,2.000000,1200.000000,"}));
}

struct Shot {
  platform::Image image;
  const std::uint8_t* At(int x, int y) const { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; }
};

// Runs the copy windowed under the offscreen driver and loads its last frame; the
// picture is also kept as ORVANE_SHOTS_DIR/name when that is set.
Shot RunAndShoot(const TempRoot& root, int steps, const std::string& name) {
  Shot shot;
  std::string file = root.Path() + "/" + name;
  GameRun run = RunOrvane({"--root", root.Path(), "--steps", std::to_string(steps), "--screenshot", file, "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 240000);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(platform::LoadImageFile(file, shot.image)) << name;
  if (const char* keep = std::getenv("ORVANE_SHOTS_DIR"))
    fs::copy_file(file, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  return shot;
}

TEST(DemoScreens, TitleShowsItsButtons) {
  TempRoot root;
  CopyDemo(root, Start::Title);
  Shot shot = RunAndShoot(root, 100, "screenshot-title.png");
  ASSERT_EQ(shot.image.width, 640);
  const std::uint8_t* start = shot.At(250, 274);  // inside the Start button, left of its caption
  EXPECT_GT(start[2], start[0] + 40) << int(start[0]) << "," << int(start[1]) << "," << int(start[2]);
}

TEST(DemoScreens, LevelShowsGroundAndDisplay) {
  TempRoot root;
  CopyDemo(root, Start::Level);
  Shot shot = RunAndShoot(root, 300, "screenshot-level.png");
  ASSERT_EQ(shot.image.width, 640);
  const std::uint8_t* armor = shot.At(215, 18);  // the start of the armor bar
  EXPECT_GT(armor[1], armor[0] + 80) << int(armor[0]) << "," << int(armor[1]) << "," << int(armor[2]);
  // The ground: textured, so many different colours in the lower half (the fog-blue
  // background alone would be one).
  int greenish = 0;
  for (int y = 240; y < 470; y += 4)
    for (int x = 0; x < 640; x += 4) {
      const std::uint8_t* p = shot.At(x, y);
      if (p[1] > p[2] + 20) ++greenish;
    }
  EXPECT_GT(greenish, 1000);
}

// Started at the boss, the level shows it at the top of the screen once it has come
// down: a large patch of its dark body and purple shield above the middle.
TEST(DemoScreens, BossComesDown) {
  if (!WorldBuilt()) GTEST_SKIP() << "the world simulation is not built yet";
  TempRoot root;
  CopyDemo(root, Start::Boss);
  Shot shot = RunAndShoot(root, 480, "screenshot-boss.png");
  ASSERT_EQ(shot.image.width, 640);
  int boss = 0;
  for (int y = 40; y < 240; y += 2)
    for (int x = 160; x < 480; x += 2) {
      const std::uint8_t* p = shot.At(x, y);
      bool grey = std::abs(p[0] - p[1]) < 25 && std::abs(p[1] - p[2]) < 25 && p[0] < 200;  // the body
      bool purple = p[2] > p[1] + 60 && p[0] > p[1] + 30;                                    // the shield
      if (grey || purple) ++boss;
    }
  EXPECT_GT(boss, 300);
}

}  // namespace
