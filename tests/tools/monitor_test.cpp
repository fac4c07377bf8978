// orvane-monitor as a user runs it: started first, then a game whose reports it prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/listen.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

TEST(Monitor, PrintsEachMessageInUtf8AndWritesTheFile) {
  std::uint16_t port = 0;
  {
    platform::LinkListener probe;  // a port that was free a moment ago
    ASSERT_TRUE(probe.Listen(0));
    port = probe.Port();
  }
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\n");
  root.Write("Global/GameMain.script", "[OnStart]\nReportMsg(\"speed\",2.5)\n");
  std::string out = root.Path() + "/monitor.txt";
  std::string monitor = BuiltProgram("orvane-monitor");
  pid_t pid = fork();
  if (pid == 0) {
    execl(monitor.c_str(), monitor.c_str(), "--port", std::to_string(port).c_str(), "--out", out.c_str(), "--once",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  usleep(300 * 1000);  // let it listen
  std::string game = BuiltProgram("orvane");
  std::string cmd = "ORVANE_LINK_PORT=" + std::to_string(port) + " '" + game + "' --root '" + root.Path() +
                    "' --headless --steps 2 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10 * 1000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the monitor did not end with the game";
  }
  // The missing definitions file's report (GBK on the link) arrives as UTF-8.
  std::string text = root.Read("monitor.txt");
  EXPECT_NE(text.find("文件读取失败:Definitions.txt\n"), std::string::npos) << text;
  EXPECT_NE(text.find("speed,2.500000,\n"), std::string::npos) << text;
}

}  // namespace
