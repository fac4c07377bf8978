// Bundles as players get them: packed from an installation (the test tree's programs,
// laid out by tools/package/stage_linux.sh), unpacked into an empty folder and started
// there with no options and no library path.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "app/bundle_archive.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// The source tree (known once the test main has run).
std::string Source() { return std::getenv("ORVANE_SOURCE_DIR"); }
// Passed as extra environment, this empties the library path, so the bundled program has to find
// its own libraries, as it must on a player's machine.
const std::string kNoLibraryPath = "LD_LIBRARY_PATH=";

// A shell command's exit status and standard output (with standard error).
struct Shell {
  // -1 stands for a command that did not exit normally, for example one killed by a signal.
  int status = -1;
  std::string out;
};
Shell RunShell(const std::string& command, const std::string& outFile) {
  Shell s;
  // Output and error both go to outFile, which is read back afterwards. The single quotes keep
  // paths with spaces, such as "Tiny Shooter", as one word.
  int raw = std::system((command + " >'" + outFile + "' 2>&1").c_str());
  s.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(outFile);
  s.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return s;
}

// ORVANE_STAGE_DIR is a compile-time string; when it is empty, the test is skipped rather than
// failed.
#define NEEDS_STAGE() \
  if (std::string(ORVANE_STAGE_DIR).empty()) GTEST_SKIP() << "no staged installation in this tree"

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The staged installation, copied so a test may add to it; with fakeWindows, a Windows
// installation in ship/windows-x86_64 whose files are placeholders.
fs::path Installation(const fs::path& where, bool fakeWindows) {
  // The copy lets a test add the fake Windows files without changing the shared staged tree.
  fs::copy(ORVANE_STAGE_DIR, where, fs::copy_options::recursive);
  if (fakeWindows) {
    fs::path w = where / "ship" / "windows-x86_64";
    // Only the names of these placeholder files are checked later, in the zip listing.
    WriteFile(w / "orvane.exe", "MZ engine");
    WriteFile(w / "orvane-monitor.exe", "MZ monitor");
    WriteFile(w / "libwinpthread-1.dll", "MZ dll");
    WriteFile(w / "README.txt", "readme\n");
    WriteFile(w / "licenses" / "libsdl2.txt", "licence\n");
  }
  return where;
}

TEST(LinuxBundle, TheDemoRunsFromAnEmptyFolderWithOnlyTheSystemsLibraries) {
  NEEDS_STAGE();
  TempRoot t;
  const fs::path work = t.Path();
  fs::path install = Installation(work / "install", false);
  // Without Windows programs beside it, packing makes the Linux bundle and says what
  // the Windows one lacks.
  Shell pack = RunShell("'" + (install / "orvane").string() + "' --package-game '" + Source() + "/game' '" +
                            (work / "out").string() + "'",
                        (work / "pack.txt").string());
  // Status 1 here means the Linux bundle was written but the Windows one was not, as the message
  // below explains.
  EXPECT_EQ(pack.status, 1) << pack.out;
  EXPECT_NE(pack.out.find("no Windows bundle: " + (install / "ship" / "windows-x86_64").string() +
                          " lacks orvane.exe, README.txt, licenses/"),
            std::string::npos)
      << pack.out;
  // The archive and its top folder (below) are both named Orvane.
  fs::path bundle = work / "out" / "Orvane-linux-x86_64.tar.gz";
  ASSERT_TRUE(fs::exists(bundle)) << pack.out;

  fs::create_directories(work / "unpacked");
  fs::create_directories(work / "empty");
  Shell untar = RunShell("tar -xzf '" + bundle.string() + "' -C '" + (work / "unpacked").string() + "'",
                         (work / "tar.txt").string());
  ASSERT_EQ(untar.status, 0) << untar.out;
  fs::path top = work / "unpacked" / "Orvane";
  for (const char* f : {"orvane", "orvane-monitor", "README.txt", "game/Global/GameMain.script", "lib/libSDL2-2.0.so.0",
                        "licenses/libsdl2-2.0-0.txt"})
    EXPECT_TRUE(fs::exists(top / f)) << f;
  // The executable bit must survive packing and extraction by tar.
  EXPECT_NE(fs::status(top / "orvane").permissions() & fs::perms::owner_exec, fs::perms::none);

  // Run from an empty folder, the program has to find the bundled game beside itself, not in the
  // current folder.
  GameRun run = RunProgramIn((top / "orvane").string(), (work / "empty").string(), {"--headless", "--steps", "100"},
                             {kNoLibraryPath});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // No message may be the file-read failure, which would mean a bundled game file was not found.
  for (const auto& m : run.Utf8()) EXPECT_EQ(m.find("文件读取失败"), std::string::npos) << m;

  // The script's own report must count no faults as well as exit with 0.
  Shell check = RunShell(Source() + "/tools/package/check_linux_bundle.sh '" + top.string() + "'",
                         (work / "check.txt").string());
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find(" 0 faults"), std::string::npos) << check.out;
}

TEST(PackageGame, ATinyGameShipsAndStartsWithNoOptions) {
  NEEDS_STAGE();
  TempRoot t;
  const fs::path work = t.Path();
  const fs::path root = work / "tiny";
  // The Name line names both archives and their top folders, as the paths opened below show.
  WriteFile(root / "Game.txt", "// the name players see\nName=Tiny Shooter\n");
  WriteFile(root / "Global" / "GameMain.script", "[OnStart]\nReportMsg(\"tiny\", 2)\nFrame.QuitGame()\n");
  WriteFile(root / "Global" / "Record.dat", "[data]\nBest=7.000000\n");
  WriteFile(root / "Global" / "Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\n");
  WriteFile(root / "Global" / "Definitions.txt", "Difficulty=1\ndeadzone=0.2\n");
  WriteFile(root / ".git" / "HEAD", "ref: refs/heads/main\n");  // the maker's, not the player's
  fs::create_directory_symlink(root, root / "Global" / "loop");  // would never end
  fs::path install = Installation(work / "install", true);
  // The bundles may be written inside the game root: they do not pack themselves.
  const fs::path out = root / "dist";
  Shell pack = RunShell("'" + (install / "orvane").string() + "' --package-game '" + root.string() + "' '" +
                            out.string() + "'",
                        (work / "pack.txt").string());
  // Here the fake Windows programs exist, so both bundles are made and the status is 0.
  ASSERT_EQ(pack.status, 0) << pack.out;

  fs::create_directories(work / "unpacked");
  fs::create_directories(work / "empty");
  ASSERT_EQ(RunShell("tar -xzf '" + (out / "Tiny Shooter-linux-x86_64.tar.gz").string() + "' -C '" +
                         (work / "unpacked").string() + "'",
                     (work / "tar.txt").string())
                .status,
            0);
  const fs::path top = work / "unpacked" / "Tiny Shooter";
  EXPECT_TRUE(fs::exists(top / "game" / "Global" / "Record.dat"));
  // The maker's .git folder, the output folder inside the root, and the looping link all stay out
  // of the game folder.
  EXPECT_FALSE(fs::exists(top / "game" / ".git"));
  EXPECT_FALSE(fs::exists(top / "game" / "dist"));
  EXPECT_FALSE(fs::exists(top / "game" / "Global" / "loop"));
  EXPECT_NE(pack.out.find("loop links back to a folder above it; left out"), std::string::npos) << pack.out;
  // The ship folder of the installation never reaches the Linux bundle.
  EXPECT_FALSE(fs::exists(top / "ship"));

  GameRun bundled = RunProgramIn((top / "orvane").string(), (work / "empty").string(), {}, {kNoLibraryPath});
  // The same game run straight from its source root is the reference. WithoutMissingGlobals drops
  // read failures of .txt and .dat files, so a file missing in one of the two runs does not make
  // them differ.
  GameRun direct = RunOrvane({"--root", root.string()});
  EXPECT_EQ(bundled.exitCode, 0) << bundled.stderrText;
  EXPECT_EQ(direct.exitCode, 0) << direct.stderrText;
  // ReportMsg("tiny", 2) arrives with the number in six decimals and a comma after each argument.
  EXPECT_NE(std::find(bundled.messages.begin(), bundled.messages.end(), "tiny,2.000000,"), bundled.messages.end());
  EXPECT_EQ(bundled.WithoutMissingGlobals(), direct.WithoutMissingGlobals());
  // A current folder that is a game root still wins over the bundled game.
  WriteFile(work / "other" / "Global" / "GameMain.script", "[OnStart]\nReportMsg(\"other\")\nFrame.QuitGame()\n");
  GameRun other = RunProgramIn((top / "orvane").string(), (work / "other").string(), {}, {kNoLibraryPath});
  // With one argument the message is just "other,".
  EXPECT_NE(std::find(other.messages.begin(), other.messages.end(), "other,"), other.messages.end());
  EXPECT_EQ(std::find(other.messages.begin(), other.messages.end(), "tiny,2.000000,"), other.messages.end());

  // The settings tool, started the same way, edits the bundled game's settings.
  if (fs::exists(top / "orvane-settings")) {
    // ORVANE_SETTINGS_TEST scripts the tool's input, xvfb-run gives it a display, and timeout
    // stops a run that hangs.
    Shell settings = RunShell("cd '" + (work / "empty").string() + "' && " + kNoLibraryPath +
                                  " ORVANE_SETTINGS_TEST='fullscreen=1;press=save' NO_AT_BRIDGE=1 timeout 90 "
                                  "xvfb-run -a '" + (top / "orvane-settings").string() + "'",
                              (work / "settings.txt").string());
    EXPECT_EQ(settings.status, 0) << settings.out;
    // The bundled game's own Settings.txt must hold the change, not the source root's.
    std::ifstream in(top / "game" / "Global" / "Settings.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("fullscreen=1"), std::string::npos) << text;
  }

  // The Windows zip: the programs and DLLs of the Windows installation, the game beside.
  Shell list = RunShell("python3 -m zipfile -t '" + (out / "Tiny Shooter-windows-x86_64.zip").string() +
                            "' && python3 -m zipfile -l '" + (out / "Tiny Shooter-windows-x86_64.zip").string() + "'",
                        (work / "zip.txt").string());
  ASSERT_EQ(list.status, 0) << list.out;
  for (const char* f : {"Tiny Shooter/orvane.exe", "Tiny Shooter/orvane-monitor.exe", "Tiny Shooter/libwinpthread-1.dll",
                        "Tiny Shooter/licenses/libsdl2.txt", "Tiny Shooter/README.txt",
                        "Tiny Shooter/game/Global/GameMain.script", "Tiny Shooter/game/Game.txt"})
    EXPECT_NE(list.out.find(f), std::string::npos) << f << "\n" << list.out;
  // The Windows zip has no lib folder; its DLL sits beside the programs.
  EXPECT_EQ(list.out.find("Tiny Shooter/lib/"), std::string::npos);
  EXPECT_EQ(list.out.find(".git"), std::string::npos);
}

TEST(PackageGame, WhatIsMissingIsSaid) {
  NEEDS_STAGE();
  TempRoot t;
  const fs::path work = t.Path();
  struct Case {
    std::string program;  // the orvane that packs
    std::string root;
    int status;
    std::string says;
  } cases[] = {
      // A build tree is no installation.
      {BuiltProgram("orvane"), Source() + "/game", 1, "this orvane does not run from an Orvane bundle"},
      {std::string(ORVANE_STAGE_DIR) + "/orvane", (work / "nothing").string(), 2, "there is no such folder"},
      {std::string(ORVANE_STAGE_DIR) + "/orvane", work.string(), 2, "neither a folder holding Global nor a .zip"},
  };
  for (const Case& c : cases) {
    // Every case writes to the same output folder, since none of them is expected to produce a
    // bundle.
    Shell s = RunShell("'" + c.program + "' --package-game '" + c.root + "' '" + (work / "out").string() + "'",
                       (work / "out.txt").string());
    EXPECT_EQ(s.status, c.status) << c.program << " " << c.root << "\n" << s.out;
    EXPECT_NE(s.out.find(c.says), std::string::npos) << s.out;
  }
}

// The archives themselves, read back by the system's own tools: long names, the
// executable bit, folders, an empty file.
TEST(BundleArchive, TheSystemsToolsReadBothFormats) {
  TempRoot t;
  const fs::path work = t.Path();
  // With a 120-character folder, the path is longer than the 100 bytes of a plain tar header's
  // name field.
  const std::string deep = "Game/" + std::string(120, 'd') + "/file.txt";
  for (auto format : {BundleArchive::Format::TarGz, BundleArchive::Format::Zip}) {
    BundleArchive a(format, 1700000000);
    a.AddFolder("Game");
    // The last argument sets the executable bit.
    a.AddFile("Game/run", "#!/bin/sh\necho ran\n", true);
    a.AddFile("Game/empty.txt", "", false);
    a.AddFile(deep, std::string(5000, 'x'), false);
    std::string bytes, error;
    ASSERT_TRUE(a.Finish(bytes, error)) << error;
    const bool tar = format == BundleArchive::Format::TarGz;
    fs::path file = work / (tar ? "a.tar.gz" : "a.zip");
    WriteFile(file, bytes);
    fs::path into = work / (tar ? "tar" : "zip");
    fs::create_directories(into);
    Shell s = RunShell(tar ? "tar -xzf '" + file.string() + "' -C '" + into.string() + "'"
                           : "python3 -m zipfile -e '" + file.string() + "' '" + into.string() + "'",
                       (work / "x.txt").string());
    ASSERT_EQ(s.status, 0) << s.out;
    EXPECT_EQ(fs::file_size(into / deep), 5000u);
    EXPECT_EQ(fs::file_size(into / "Game/empty.txt"), 0u);
    // Only tar is checked for permissions, because Python's zipfile extraction does not restore
    // them.
    if (tar) {
      EXPECT_NE(fs::status(into / "Game/run").permissions() & fs::perms::owner_exec, fs::perms::none);
      EXPECT_EQ(fs::status(into / deep).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
  }
}

}  // namespace
