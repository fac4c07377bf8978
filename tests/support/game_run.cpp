#include "support/game_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/listen.h"
#include "platform/text.h"

std::string BuiltProgram(const std::string& name) {
  const char* dir = std::getenv("ORVANE_TEST_BIN");
  return std::string(dir ? dir : ".") + "/" + name;
}

std::vector<std::string> GameRun::Utf8() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(platform::GbkToUtf8(m));
  return out;
}

std::vector<std::string> GameRun::WithoutMissingGlobals() const {
  static const std::string kReadFailed = "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:";  // 文件读取失败:
  std::vector<std::string> out;
  for (const auto& m : messages)
    if (!m.starts_with(kReadFailed) || !(m.ends_with(".txt") || m.ends_with(".dat"))) out.push_back(m);
  return out;
}

namespace {
int TempFd() {
  char path[] = "/tmp/orvane-out-XXXXXX";
  int fd = mkstemp(path);
  unlink(path);
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return text;
}
}  // namespace

GameRun RunOrvane(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int timeoutMs,
                  const std::string& killOn) {
  return RunOrvaneWith(
      args, [&](const GameRun& run) { return !killOn.empty() && run.messages.back().rfind(killOn, 0) == 0; }, extraEnv,
      timeoutMs);
}

namespace {
// Runs command (program and its first arguments) with args appended, in workDir ("" =
// the test's own folder).
GameRun RunCommand(const std::vector<std::string>& command, const std::string& workDir,
                   const std::vector<std::string>& args, const std::function<bool(const GameRun&)>& onMessage,
                   const std::vector<std::string>& extraEnv, int timeoutMs) {
  GameRun run;
  platform::LinkListener listener;
  if (!listener.Listen(0)) return run;

  int errFd = TempFd();
  int outFd = TempFd();

  const std::string& program = command.front();
  pid_t pid = fork();
  if (pid == 0) {
    // A group of its own: a kill reaches the programs a launcher started too.
    setpgid(0, 0);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    dup2(errFd, 2);
    dup2(outFd, 1);
    setenv("ORVANE_LINK_PORT", std::to_string(listener.Port()).c_str(), 1);
    setenv("ORVANE_NO_DIALOGS", "1", 1);
    for (const auto& e : extraEnv) putenv(strdup(e.c_str()));
    // A test run as root plays a player without rights: permissions do not bind root.
    if (const char* uid = getenv(kRunAsVariable)) {
      const int id = atoi(uid);
      unsetenv(kRunAsVariable);
      if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(126);
    }
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto left = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
  };
  int status = 0;
  bool exited = false;
  bool accepted = false;
  // Wait for the game's connection while it runs; a game that never connects (or
  // ended before it could) leaves the loop when it exits.
  while (!accepted && left() > 0) {
    accepted = listener.Accept(50);
    if (!accepted && waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      accepted = listener.Accept(0);
      break;
    }
  }
  std::string pending, chunk;
  while (accepted && listener.Receive(chunk, left() > 0 ? left() : 0)) {
    pending += chunk;
    std::size_t t;
    while ((t = pending.find('~')) != std::string::npos) {
      run.messages.push_back(pending.substr(0, t));
      pending.erase(0, t + 1);
      if (onMessage(run)) kill(-pid, SIGKILL);
    }
  }
  if (!exited) {
    while (left() > 0 && waitpid(pid, &status, WNOHANG) == 0) usleep(2000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
    }
  }
  run.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;

  run.stderrText = ReadAll(errFd);
  run.stdoutText = ReadAll(outFd);
  return run;
}

// ORVANE_TWIN: the command of a second build of the game (words split at spaces), such
// as the Windows program under Wine; empty when there is none.
std::vector<std::string> TwinCommand() {
  std::vector<std::string> words;
  const char* twin = std::getenv("ORVANE_TWIN");
  std::istringstream in(twin ? twin : "");
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The twin names files as its own system does. With ORVANE_TWIN_DRIVE set (Wine's "Z:"),
// an absolute path /a/b given to both programs is Z:\a\b in the twin's messages: spelled
// back as here, the rest of each message must match.
std::vector<std::string> SpelledAsHere(std::vector<std::string> messages, const std::vector<std::string>& args) {
  const char* drive = std::getenv("ORVANE_TWIN_DRIVE");
  if (!drive || !*drive) return messages;
  for (const std::string& arg : args) {
    if (!arg.starts_with('/')) continue;
    std::string there = drive + arg;
    std::replace(there.begin(), there.end(), '/', '\\');
    for (std::string& m : messages)
      for (std::size_t at = 0; (at = m.find(there, at)) != std::string::npos; at += arg.size())
        m.replace(at, there.size(), arg);
  }
  return messages;
}

std::string Listed(const std::vector<std::string>& messages) {
  std::string out;
  for (std::size_t i = 0; i < messages.size(); ++i) out += "  " + std::to_string(i) + ": " + messages[i] + "\n";
  return out;
}
}  // namespace

// With a twin, each run is made by both programs, and the twin must send the same link
// messages, byte for byte, and end with the same exit code; the test goes on with the
// run of the program built here.
GameRun RunOrvaneWith(const std::vector<std::string>& args, const std::function<bool(const GameRun&)>& onMessage,
                      const std::vector<std::string>& extraEnv, int timeoutMs) {
  GameRun run = RunCommand({BuiltProgram("orvane")}, "", args, onMessage, extraEnv, timeoutMs);
  if (const std::vector<std::string> twin = TwinCommand(); !twin.empty()) {
    const GameRun other = RunCommand(twin, "", args, onMessage, extraEnv, timeoutMs);
    EXPECT_EQ(other.exitCode, run.exitCode) << "the twin's exit code; its standard error:\n" << other.stderrText;
    EXPECT_TRUE(SpelledAsHere(other.messages, args) == run.messages)
        << "the twin's link messages differ (GBK bytes)\nhere:\n" << Listed(run.messages) << "twin:\n"
        << Listed(other.messages);
  }
  return run;
}

GameRun RunProgramIn(const std::string& program, const std::string& workDir, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, int timeoutMs) {
  return RunCommand({program}, workDir, args, [](const GameRun&) { return false; }, extraEnv, timeoutMs);
}
