// The game program seen from outside: a game root, a run, and a monitor on the link.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/png_size.h"
#include "support/temp_root.h"

namespace {

using Messages = std::vector<std::string>;

TEST(Headless, MissingSettingsIsReportedOnTheLinkAndTheGameRunsOn) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages[0], "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:Settings.txt");
}

// The console says what a message means; the link gets the message as the engine sent it.
TEST(Headless, TheConsoleExplainsEachMessageAndTheLinkKeepsItsText) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\nGUI.LoadFromFile(\"$\\UI\\Gone.txt\")\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "10"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_NE(run.stderrText.find("[global] 文件读取失败:Settings.txt -- a file could not be read; the engine goes on "
                                "with empty data; usual cause: a missing file or wrong path"),
            std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("[global] UI:读取sectionlist失败 -- a screen layout file has no sections"),
            std::string::npos)
      << run.stderrText;
  const std::vector<std::string> link = run.Utf8();
  EXPECT_NE(std::find(link.begin(), link.end(), "文件读取失败:Settings.txt"), link.end());
  EXPECT_NE(std::find(link.begin(), link.end(), "UI:读取sectionlist失败"), link.end());
}

TEST(Headless, DemoRootRunsQuicklyAndQuietly) {
  GameRun run = RunOrvane({"--root", std::string(getenv("ORVANE_SOURCE_DIR")) + "/game", "--headless", "--steps", "100"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  for (const auto& m : run.Utf8()) EXPECT_EQ(m.find("文件读取失败"), std::string::npos) << m;
}

// Headless nobody would see that nothing runs: a main script that does not load ends
// the run with its report on standard error and a failure code.
TEST(Headless, MainScriptThatFailsToLoadEndsTheRun) {
  struct Case {
    const char* what;
    const char* script;  // nullptr: no GameMain.script at all
    const char* report;  // UTF-8, on standard error
  } cases[] = {
      {"missing", nullptr, "文件读取失败:GameMain.script"},
      {"broken", "[OnStart]\nif(1)\n", "Cant find End for If at line:0"},
  };
  for (const Case& k : cases) {
    TempRoot root;
    if (k.script) root.Write("Global/GameMain.script", k.script);
    GameRun run = RunOrvane({"--root", root.Path(), "--headless"}, {}, 20000);
    EXPECT_EQ(run.exitCode, 1) << k.what;
    EXPECT_NE(run.stderrText.find(k.report), std::string::npos) << k.what << ": " << run.stderrText;
    EXPECT_NE(run.stderrText.find("GameMain.script did not load"), std::string::npos) << k.what;
  }
}

// The recording is written when the run ends: a path no file can be written at is
// refused before the game starts, so no played session is lost.
TEST(Headless, RecordWhereNoFileCanBeWrittenIsRefusedAtStart) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"started\")\n");
  const struct {
    const char* what;
    std::string path;
    const char* message;
  } cases[] = {
      {"empty path", "", "--record needs a file name"},
      {"missing folder", root.Path() + "/no/such/folder/run.rpl", "/no/such/folder' does not exist"},
      {"a folder", root.Path(), "it is a folder"},
  };
  for (const auto& k : cases) {
    GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "5", "--record", k.path});
    EXPECT_EQ(run.exitCode, 2) << k.what;
    EXPECT_NE(run.stderrText.find(k.message), std::string::npos) << k.what << ": " << run.stderrText;
    EXPECT_TRUE(run.messages.empty()) << k.what;  // the game never started
  }
  GameRun good = RunOrvane({"--root", root.Path(), "--headless", "--steps", "5", "--record", root.Path() + "/run.rpl"});
  EXPECT_EQ(good.exitCode, 0) << good.stderrText;
  EXPECT_TRUE(std::filesystem::is_regular_file(root.Path() + "/run.rpl"));
}

TEST(Headless, BadOptionsFailWithUsage) {
  GameRun run = RunOrvane({"--steps", "many"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("usage:"), std::string::npos);
  run = RunOrvane({"--root", "/nonexistent/place", "--headless"});
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace

namespace {

TEST(Windowed, DemoDrawsAtTheSettingsSizeAndWritesTheLastFrame) {
  TempRoot out;
  std::string shot = out.Path() + "/shot.png";
  GameRun run = RunOrvane({"--root", std::string(getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "120",
                           "--screenshot", shot, "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(PngSize(out.Read("shot.png")), std::make_pair(800, 600));  // Settings.txt says 800*600
  // Before the main script starts, the input devices report the missing joystick.
  Messages messages = run.Utf8();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Joystick is not Connected.");
  EXPECT_EQ(messages[1], "GameMain started,1.000000,");
}

// A device that cannot be made (Mesa held to OpenGL 2.1) is reported by its classic
// text first, then the GL detail behind it; the game runs on without drawing.
TEST(Windowed, ADeviceThatCannotBeMadeIsReportedByItsClassicTextFirst) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"started\")\n");
  // Mesa leaks a little on the refused context and unloads its driver before the leak
  // checker runs, so the leak has no module name a suppression could match.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string noLeakCheck = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
  GameRun run = RunOrvane({"--root", root.Path(), "--steps", "3", "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MESA_GL_VERSION_OVERRIDE=2.1",
                           noLeakCheck});
  Messages messages = run.WithoutMissingGlobals();
  std::erase_if(messages, [](const std::string& m) { return m.starts_with("Joystick"); });
  std::string seen;
  for (const auto& m : messages) seen += "[" + m + "] ";
  ASSERT_EQ(run.exitCode, 0) << seen << "\n" << run.stderrText;
  ASSERT_EQ(messages.size(), 3u) << seen << "\n" << run.stderrText;
  EXPECT_EQ(messages[0], "Direct3DCreate9() FAILED");
  EXPECT_NE(messages[1].find("GL"), std::string::npos) << messages[1];
  EXPECT_EQ(messages[2], "started,");
}

TEST(Headless, ScreenshotIsTheNullDevicesBlankFrameAndAFailedWriteFails) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3", "--screenshot", root.Path() + "/s.png"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(PngSize(root.Read("s.png")), std::make_pair(640, 480));
  EXPECT_NE(run.stderrText.find("--headless draws nothing"), std::string::npos) << run.stderrText;
  run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3", "--screenshot", root.Path() + "/no/dir/s.png"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stderrText.find("cannot write the screenshot"), std::string::npos);
}

TEST(Headless, RelativeScreenshotPathIsTakenFromWhereTheGameWasStarted) {
  TempRoot root, startDir;
  root.Write("Global/GameMain.script", "[OnStart]\n");
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(startDir.Path());
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3", "--screenshot", "rel.png"});
  std::filesystem::current_path(before);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(std::filesystem::exists(startDir.Path() + "/rel.png"));
  EXPECT_FALSE(std::filesystem::exists(root.Path() + "/rel.png"));
}

}  // namespace
