// Runs the real game program as a player would and listens on its debug link like a
// monitor: the black-box view of a game root.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct GameRun {
  int exitCode = -1;                  // -1: killed by a signal or timed out
  std::vector<std::string> messages;  // link messages, GBK bytes, "~" removed
  std::string stderrText;
  std::string stdoutText;
  // The messages in UTF-8, for readable assertions.
  std::vector<std::string> Utf8() const;
  // The messages (GBK) without the start-up's reports of the global files a bare game
  // root lacks ("文件读取失败:" + a .txt or .dat name).
  std::vector<std::string> WithoutMissingGlobals() const;
};

// An extraEnv entry of this name ("ORVANE_TEST_RUN_AS=65534") runs the game as that user
// and group, without supplementary groups; the game does not see it.
inline constexpr char kRunAsVariable[] = "ORVANE_TEST_RUN_AS";

// Runs `orvane <args>` (found through ORVANE_TEST_BIN) with the debug link on a free
// port; extraEnv entries are "NAME=value". Kills the game after timeoutMs, or with SIGKILL
// as soon as a link message beginning with killOn (when not empty) arrives.
// With ORVANE_TWIN set to the command of another build of the game (such as
// "tools/windows/wine_run.sh build/windows/bin/orvane.exe"), that one makes every run
// too, and must send the same link messages and end with the same exit code (paths the
// runs were given spelled as each system does, see ORVANE_TWIN_DRIVE in game_run.cpp).
GameRun RunOrvane(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                  int timeoutMs = 30000, const std::string& killOn = {});
// The same, handing each link message to onMessage as it arrives (the run so far, the
// new message last); the game is killed with SIGKILL when it returns true.
GameRun RunOrvaneWith(const std::vector<std::string>& args, const std::function<bool(const GameRun&)>& onMessage,
                      const std::vector<std::string>& extraEnv = {}, int timeoutMs = 30000);

// The same with another copy of the game program (an unpacked bundle's, say), started in
// workDir ("" = the test's own folder).
GameRun RunProgramIn(const std::string& program, const std::string& workDir, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {}, int timeoutMs = 30000);

// Path of a program built next to the tests (orvane, orvane-monitor, orvane-settings).
std::string BuiltProgram(const std::string& name);
