// Work run in a child process: its input goes in and its reply comes back whole; a
// crash, an abort, an exception, an early exit, a hang or runaway memory ends only the
// child, each told apart.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/isolate.h"

namespace {

using platform::IsolatedEnd;
using platform::IsolatedWork;

int g_started = 0;
// Set before main(), so a child that is a second start of this program has it too.
const bool g_hooksSet = (platform::SetIsolationHooks({[] { g_started = 7; }, nullptr}), true);

const IsolatedWork kEcho("test-echo", [](std::string_view input, std::string& r) { r = input; });
const IsolatedWork kNothing("test-nothing", [](std::string_view, std::string&) {});
const IsolatedWork kSegfault("test-segfault", [](std::string_view, std::string&) { std::raise(SIGSEGV); });
// Not null: a process may map page 0 (Wine run as root does).
const IsolatedWork kBadWrite("test-bad-write", [](std::string_view, std::string&) {
  int* volatile p = reinterpret_cast<int*>(std::uintptr_t{1} << 63);
  *p = 1;
});
const IsolatedWork kAbort("test-abort", [](std::string_view, std::string&) { std::abort(); });
const IsolatedWork kThrow("test-throw", [](std::string_view, std::string&) { throw std::runtime_error("bad accessor"); });
const IsolatedWork kExit("test-exit", [](std::string_view, std::string&) { std::_Exit(3); });
const IsolatedWork kHang("test-hang", [](std::string_view, std::string&) {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
});
const IsolatedWork kRunaway("test-runaway-memory", [](std::string_view, std::string&) {
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 256; ++i) {  // 4 GB, touched
    blocks.push_back(std::make_unique<char[]>(16 << 20));
    std::memset(blocks.back().get(), 1, 16 << 20);
  }
});
const IsolatedWork kHookSeen("test-hook-seen", [](std::string_view, std::string& r) { r = std::to_string(g_started); });

TEST(RunIsolated, EachEndOfTheChildIsToldApart) {
  // More than a pipe holds, each way, with every byte value.
  std::string big(3 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  struct Case {
    const char* name;
    const IsolatedWork& work;
    std::string input;
    IsolatedEnd end;
    const char* why;
    platform::IsolationLimits limits{30, 128};
  } cases[] = {
      {"reply", kEcho, std::string("model\0bytes", 11), IsolatedEnd::Done, ""},
      {"long reply", kEcho, big, IsolatedEnd::Done, ""},
      {"empty reply", kNothing, "", IsolatedEnd::Done, ""},
      {"segfault", kSegfault, "", IsolatedEnd::Crashed, "it crashed ("},
      {"bad address write", kBadWrite, "", IsolatedEnd::Crashed, "it crashed ("},
      {"abort", kAbort, "", IsolatedEnd::Crashed, "it crashed ("},
      {"exception", kThrow, "", IsolatedEnd::Crashed, "it stopped with an exception: bad accessor"},
      {"exit", kExit, "", IsolatedEnd::Crashed, "it stopped early (exit status 3)"},
      {"hang", kHang, big, IsolatedEnd::TimedOut, "it took longer than 1 s", {1, 128}},
      {"runaway memory", kRunaway, "", IsolatedEnd::OutOfMemory, "memory"},
  };
  for (const Case& c : cases) {
    platform::IsolatedResult r = platform::RunIsolated(c.work, c.input, c.limits);
    EXPECT_EQ(r.end, c.end) << c.name << ": " << r.why;
    EXPECT_NE(r.why.find(c.why), std::string::npos) << c.name << ": " << r.why;
    if (c.end == IsolatedEnd::Done) {
      EXPECT_TRUE(r.reply == c.input) << c.name << ": " << r.reply.size() << " bytes back";
    } else {
      EXPECT_TRUE(r.reply.empty()) << c.name;
    }
  }
}

TEST(RunIsolated, HooksRunInTheChildOnly) {
  ASSERT_TRUE(g_hooksSet);
  platform::IsolatedResult r = platform::RunIsolated(kHookSeen, {});
  EXPECT_EQ(r.reply, "7");
  EXPECT_EQ(g_started, 0);
}

}  // namespace
