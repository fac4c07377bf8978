// orvane-monitor as a user runs it: started first, then a game whose reports it prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/listen.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

// Starts the monitor with extra arguments, then a headless game of root that reports
// through it; the monitor ends with the game (--once).
void MonitorOneGame(const TempRoot& root, const std::vector<std::string>& extra) {
  std::uint16_t port = 0;
  {
    platform::LinkListener probe;  // a port that was free a moment ago
    ASSERT_TRUE(probe.Listen(0));
    port = probe.Port();
  }
  std::string monitor = BuiltProgram("orvane-monitor");
  std::string portText = std::to_string(port);
  std::vector<char*> argv{monitor.data(), const_cast<char*>("--port"), portText.data(), const_cast<char*>("--once")};
  for (const std::string& a : extra) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(monitor.c_str(), argv.data());
    _exit(127);
  }
  usleep(300 * 1000);  // let it listen
  std::string game = BuiltProgram("orvane");
  std::string cmd = "ORVANE_LINK_PORT=" + portText + " '" + game + "' --root '" + root.Path() +
                    "' --headless --steps 2 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10 * 1000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the monitor did not end with the game";
  }
}

TEST(Monitor, PrintsEachMessageInUtf8AndWritesTheFile) {
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\n");
  root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"speed\",2.5)\n");
  root.Write("Global/Record.dat", "[data]\n");  // both runs read the same files
  root.Write("monitor.txt", "an earlier session\n");
  std::string out = root.Path() + "/monitor.txt";
  MonitorOneGame(root, {"--out", out});
  // The missing definitions file's report (GBK on the link) arrives as UTF-8; what the
  // file held before is replaced.
  std::string text = root.Read("monitor.txt");
  EXPECT_EQ(text.find("an earlier session"), std::string::npos) << text;
  EXPECT_NE(text.find("文件读取失败:Definitions.txt\n"), std::string::npos) << text;
  EXPECT_NE(text.find("speed,2.500000,\n"), std::string::npos) << text;

  // With --append a second session follows the first.
  MonitorOneGame(root, {"--out", out, "--append"});
  std::string both = root.Read("monitor.txt");
  EXPECT_EQ(both, text + text);
}

}  // namespace
