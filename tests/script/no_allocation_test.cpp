// Running scripts is on the per-step hot path of every object: once a thread is warm,
// its statements must not touch the heap.
#include <gtest/gtest.h>

#include "shell/report.h"
#include "script/task.h"
#include "script_env.h"
#include "support/alloc_count.h"

namespace {

int g_sent = 0;

TEST(ScriptHotPath, RunningStatementsAllocatesNothing) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  auto script = script_test::Compile(
      "#taskvar total\n[OnStart]\nn := 0\nt := \"ab\"\nwhile(1)\nn := n + 1\nx := n * 0.5 + Max(n, 3) - input0 / 2\n"
      "if(x > 100 & n <> 7)\nx := x - 100\nelseif(x < 0)\nx := 0\nelse\nResult0 := x\nend\ntotal := total + x\n"
      "Position.X := x\nt := \"ab\"\nReportMsg(n, x, Position.X)\nwait(1)\nend\n");
  ASSERT_EQ(script->loadError, "");
  report::Sink previous = report::SetSink([](report::Kind kind, std::string_view) {
    if (kind == report::Kind::Link) ++g_sent;
  });
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  task.Tick();
  long before = alloc_count::Allocations();
  for (int step = 0; step < 200; ++step) task.Tick();
  EXPECT_EQ(alloc_count::Allocations(), before);
  EXPECT_EQ(g_sent, 202);
  report::SetSink(previous);
}

}  // namespace
