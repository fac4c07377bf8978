// Work run in a child process: its reply comes back; a crash, an abort, an exception, an
// early exit, a hang or runaway memory ends only the child, each told apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/isolate.h"

namespace {

using platform::IsolatedEnd;

TEST(RunIsolated, EachEndOfTheChildIsToldApart) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> work;
    IsolatedEnd end;
    const char* why;
    platform::IsolationLimits limits{30, 128};
  } cases[] = {
      {"reply", [](std::string& r) { r = std::string("model\0bytes", 11); }, IsolatedEnd::Done, ""},
      {"empty reply", [](std::string&) {}, IsolatedEnd::Done, ""},
      {"segfault", [](std::string&) { std::raise(SIGSEGV); }, IsolatedEnd::Crashed, "crashed (signal 11"},
      {"abort", [](std::string&) { std::abort(); }, IsolatedEnd::Crashed, "crashed (signal 6"},
      {"exception", [](std::string&) { throw std::runtime_error("bad accessor"); }, IsolatedEnd::Crashed,
       "exception: bad accessor"},
      {"exit", [](std::string&) { ::_exit(3); }, IsolatedEnd::Crashed, "stopped early (exit status 3)"},
      {"hang", [](std::string&) { for (;;) ::pause(); }, IsolatedEnd::TimedOut, "longer than 1 s", {1, 128}},
      {"runaway memory",
       [](std::string&) {
         std::vector<std::unique_ptr<char[]>> blocks;
         for (int i = 0; i < 256; ++i) {  // 4 GB, touched
           blocks.push_back(std::make_unique<char[]>(16 << 20));
           std::memset(blocks.back().get(), 1, 16 << 20);
         }
       },
       IsolatedEnd::OutOfMemory, "memory"},
  };
  for (const Case& c : cases) {
    platform::IsolatedResult r = platform::RunIsolated(c.work, c.limits);
    EXPECT_EQ(r.end, c.end) << c.name << ": " << r.why;
    EXPECT_NE(r.why.find(c.why), std::string::npos) << c.name << ": " << r.why;
    if (c.end != IsolatedEnd::Done) {
      EXPECT_TRUE(r.reply.empty()) << c.name;
    }
  }
  EXPECT_EQ(platform::RunIsolated(cases[0].work).reply, std::string("model\0bytes", 11));
}

int g_started = 0;

TEST(RunIsolated, HooksRunInTheChildOnly) {
  platform::SetIsolationHooks({[] { g_started = 7; }, nullptr});
  platform::IsolatedResult r = platform::RunIsolated([](std::string& reply) { reply = std::to_string(g_started); });
  platform::SetIsolationHooks({});
  EXPECT_EQ(r.reply, "7");
  EXPECT_EQ(g_started, 0);
}

}  // namespace
