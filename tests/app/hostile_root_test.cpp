// Game roots a hostile or unlucky user makes: the files the game reads at start-up are
// endless devices or FIFOs. The game refuses them with the read-failure report and runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

const std::string kReadFailed = "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:";

TEST(HostileRoot, StartUpFilesThatAreDevicesOrFifosAreRefused) {
  // Each start-up file in turn is a link to /dev/zero (endless) or a FIFO (no writer
  // ever comes). The game also saves Record.dat: that one is only ever a FIFO here, so
  // a fault can never replace the machine's /dev/zero.
  for (const char* file : {"Settings.txt", "Definitions.txt", "Record.dat", "GlobalFonts.txt",
                           "ExtraGlobalVariables.dat", "GameMain.script"}) {
    for (bool fifo : {false, true}) {
      if (!fifo && std::string(file) == "Record.dat") continue;
      SCOPED_TRACE(std::string(file) + (fifo ? " as a FIFO" : " as /dev/zero"));
      TempRoot root;
      root.Write("Global/Settings.txt", "Resolution=640*480\n");
      root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"started\")\n");
      std::string path = root.Path() + "/Global/" + file;
      std::filesystem::remove(path);
      if (fifo)
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      else
        std::filesystem::create_symlink("/dev/zero", path);
      GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "5"}, {}, 20000);
      // Without its main script what the run ends with is not this test's business; it
      // must end (-1 means killed after the timeout).
      if (std::string(file) == "GameMain.script")
        EXPECT_NE(run.exitCode, -1) << run.stderrText;
      else
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
      bool reported = false;
      for (const std::string& m : run.messages)
        if (m.rfind(kReadFailed, 0) == 0 && m.find(file) != std::string::npos) reported = true;
      EXPECT_TRUE(reported) << run.stderrText;
    }
  }
}

}  // namespace
