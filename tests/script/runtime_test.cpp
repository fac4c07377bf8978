/*
 * Compiles small scripts, runs them through TScriptTask ticks and checks the link messages and
 * error reports that the shared environment collects. Running compiles the text, clears both
 * collectors, binds a task and raises OnStart once before any tick; each Ticks(n) then runs n
 * ticks and returns every link message since that Reset, so successive calls return a growing
 * list. Tests cover thread scheduling across ticks, how long a wait lasts, if chains, loops,
 * thread commands, inputs and calls, assignment targets, events raised on the main task, task
 * variables kept across rebinding, and long-step reports.
 */
#include <gtest/gtest.h>

#include "script/expr/variables.h"
#include "script/host.h"
#include "script/long_step.h"
#include "script/task.h"
#include "script_env.h"

using namespace script_test;
using Messages = std::vector<std::string>;

namespace {

// A task bound to the script, OnStart raised outside a tick as the main task does it.
struct Running {
  // Reset comes before Bind and RaiseEvent so a test's lists start empty; raising OnStart only
  // queues it, and its statements first run in the first Tick, as SchedulingExample's first result
  // shows.
  explicit Running(std::string_view text) : script(Compile(text)) {
    EXPECT_EQ(script->loadError, "");
    Reset();
    task.Bind(script.get());
    task.RaiseEvent(kOnStart, "OnStart");
  }
  // Links() is not cleared here, so the result holds everything since construction (or the last
  // Reset), not just these n ticks.
  Messages Ticks(int n) {
    for (int i = 0; i < n; ++i) task.Tick();
    return Links();
  }
  // script is declared before task, so members are destroyed in reverse order and the task goes
  // before the script it is bound to.
  std::unique_ptr<TScript> script;
  TScriptTask task;
};

}  // namespace

TEST(ScriptRuntime, SchedulingExample) {
  Running r("[OnStart]\nStartThread(T,Loop)\nReportMsg(1)\nwait(2)\nReportMsg(2)\n[Loop]\nReportMsg(3)\nwait(1)\nReportMsg(4)");
  // Tick 1: OnStart starts Loop, reports 1 and waits 2; Loop then reports 3 and waits 1. Tick 2:
  // Loop reports 4 and ends, leaving one thread. Tick 3: OnStart reports 2 and ends.
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,", "3.000000,"}));
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,", "3.000000,", "4.000000,"}));
  EXPECT_EQ(r.task.threads.size(), 1u);
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,", "3.000000,", "4.000000,", "2.000000,"}));
  EXPECT_TRUE(r.task.threads.empty());
}

TEST(ScriptRuntime, WorkedCompileExampleRuns) {
  Running r("#taskvar score\n[OnStart]\nn := 0\nwhile(n < 3)\nn := n + 1\nReportMsg(n)\nend\nscore := n * 10");
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,", "2.000000,", "3.000000,"}));
  // The loop reports 1, 2, 3 and leaves n at 3, so score, the first task variable, becomes 3 * 10
  // = 30.
  EXPECT_EQ(r.task.taskVariables[0], 30.0f);
}

TEST(ScriptRuntime, IfChainRunsOneBranch) {
  struct Case { int a, b; const char* sent; };
  const Case cases[] = {{1, 1, "X,"}, {1, 0, "X,"}, {0, 1, "Y,"}, {0, 0, "Z,"}};
  for (const Case& c : cases) {
    std::string text = "[OnStart]\na := " + std::to_string(c.a) + "\nb := " + std::to_string(c.b) +
                       "\nif(a)\nReportMsg(\"X\")\nelseif(b)\nReportMsg(\"Y\")\nelse\nReportMsg(\"Z\")\nend\nReportMsg(\"E\")";
    Running r(text);
    EXPECT_EQ(r.Ticks(1), (Messages{c.sent, "E,"})) << c.a << c.b;
  }
}

TEST(ScriptRuntime, LoopsGotoAndReturn) {
  Running r("[OnStart]\ni := 0\nwhile(1)\ni := i + 1\nif(i == 2)\ncontinue\nend\nif(i > 3)\nbreak\nend\nReportMsg(i)\nend\n"
            "goto skip\nReportMsg(\"no\")\n->skip\nReportMsg(\"yes\")\nreturn\nReportMsg(\"no\")");
  // i = 1 is reported, i = 2 skips the report by continue, i = 3 is reported, i = 4 breaks; goto
  // skips the first "no" and return the second.
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,", "3.000000,", "yes,"}));
}

TEST(ScriptRuntime, WaitValues) {
  struct Case { const char* wait; int ticksBeforeB; };
  // Ticks until "B" appears: waits of 0, 0.9 and -3 resume in the first tick, 1 and 1.9 in the
  // second, 3 in the fourth, so a fractional part adds no tick.
  const Case cases[] = {{"wait(0)", 1}, {"wait(0.9)", 1}, {"wait(-3)", 1}, {"wait(1)", 2}, {"wait(1.9)", 2}, {"wait(3)", 4}};
  for (const Case& c : cases) {
    Running r(std::string("[OnStart]\n") + c.wait + "\nReportMsg(\"B\")");
    int ticks = 0;
    while (Links().empty() && ticks < 10) r.task.Tick(), ++ticks;
    EXPECT_EQ(ticks, c.ticksBeforeB) << c.wait;
  }
}

TEST(ScriptRuntime, ThreadCommands) {
  Running r("[OnStart]\nStartThread(T,Loop)\nStartThread(t,Loop)\nCheckThread(T)\nReportMsg(Result0)\n"
            "PauseThread(T)\nwait(3)\nCheckThread(T)\nReportMsg(Result0)\nContinueThread(T)\nwait(2)\nCheckThread(T)\nReportMsg(Result0)\n"
            "StartThread(T,Loop)\n"
            "[Loop]\nReportMsg(\"L\")\nwait(1)\nReportMsg(\"M\")");
  // OnStart runs first in tick 1 and pauses T before Loop has run; the start under name t is
  // refused while T exists. T still counts as present while paused (1), runs L and M once
  // continued, then ends (0), and the last StartThread runs Loop anew.
  Messages m = r.Ticks(8);
  EXPECT_EQ(m, (Messages{Gbk("Thread添加失败:") + "t:Loop", "1.000000,", "1.000000,", "L,", "M,", "0.000000,", "L,", "M,"}));
}

TEST(ScriptRuntime, ThreadThatKillsItselfEndsSafely) {
  Running r("[OnStart]\nStartThread(A,Other)\nStartThread(B,Other)\nReportMsg(1)\nKillThread(OnStart)\nReportMsg(2)\n"
            "[Other]\nReportMsg(\"o\")\nKillThread(A)\nReportMsg(\"p\")");
  // Tick 1: OnStart starts A and B, reports 1 and kills itself before reporting 2; A reports o and
  // kills itself before p; B reports o, kills A and goes on to p. No thread is left.
  EXPECT_EQ(r.Ticks(2), (Messages{"1.000000,", "o,", "o,", "p,"}));
  EXPECT_TRUE(r.task.threads.empty());
}

TEST(ScriptRuntime, ClearFromInsideATick) {
  // Static so the lambda handed to SetQuitHook, which captures nothing, can still reach the task.
  static TScriptTask* task = nullptr;
  Running r("[OnStart]\nStartThread(A,Other)\nReportMsg(1)\nFrame.QuitGame()\nReportMsg(2)\n[Other]\nReportMsg(\"o\")");
  task = &r.task;
  script_host::SetQuitHook([] { task->Clear(); });
  // Frame.QuitGame runs the hook, which clears the task mid-tick: neither OnStart's 2 nor Other's
  // o is ever reported.
  EXPECT_EQ(r.Ticks(2), (Messages{"1.000000,"}));
  EXPECT_TRUE(r.task.threads.empty());
  // The hook is cleared so later tests that quit do not reach this test's task.
  script_host::SetQuitHook(nullptr);
}

TEST(ScriptRuntime, InputsAndCalls) {
  Running r("[OnStart]\nReportMsg(input0)\nStartThread(T,F,5,\"s\")\nx := 1\nCallFunction(G,7)\nReportMsg(x)\n"
            "[F]\nReportMsg(input0,input1,input2)\n"
            "[G]\nx := 2\nReportMsg(input0,input5)\nwait(1)\nReportMsg(\"g\")");
  // Inputs not passed read as 987654336. G runs inside OnStart's call (7, then the missing
  // input5), waits a tick and reports g before OnStart goes on; F runs in between with 5 and "s".
  // OnStart's x still reads 1 after G set its own x to 2.
  EXPECT_EQ(r.Ticks(2), (Messages{"987654336.000000,", "7.000000,987654336.000000,", "5.000000,s,987654336.000000,",
                                  "g,", "1.000000,"}));
}

TEST(ScriptRuntime, MissingFunctions) {
  Running r("[OnStart]\nStartThread(T,Nope)\nCallFunction(Nope)\nCheckThread(T)\nReportMsg(Result0)\n");
  r.task.name = "main";
  EXPECT_EQ(r.Ticks(2), (Messages{"1.000000,"}));
  // Each error names the task by the name set above; the thread start gives two reports, the call
  // one.
  EXPECT_EQ(Errors(), (Messages{"main" + Gbk(":找不到脚本:") + "Nope", Gbk("Thread的最上层function失败"),
                                "main" + Gbk("CallScript:找不到指定的TScript:") + "Nope"}));
  EXPECT_TRUE(r.task.threads.empty());
}

TEST(ScriptRuntime, AssignmentsByTarget) {
  Running r("[OnStart]\nt := \" ab \"\nReportMsg(t)\nUnit.ID := 3\nResult5 := 4\nrecord.high := record.high + 1\nPosition.X := 2\nReportMsg(Position.X)");
  // The text is reported with its blanks trimmed; Unit.ID is refused as read-only; Position.X
  // reads back 0 after being set to 2.
  EXPECT_EQ(r.Ticks(1), (Messages{"ab,", Gbk("只读变量不能访问"), "0.000000,"}));
  EXPECT_EQ(expr::results[5], 4.0f);
  // Record.dat's High line is the second record, 100 before this test, so record.high + 1 leaves
  // 101; the next line puts 100 back for later tests.
  EXPECT_EQ(script_host::RecordFile().records[1].value, 101.0f);
  script_host::RecordFile().records[1].value = 100.0f;
}

TEST(ScriptRuntime, EmptyArgumentKeepsPreviousCallSlot) {
  // The empty first argument keeps 1 from the previous ReportMsg call, while the second takes the
  // new 5.
  Running r("[OnStart]\nReportMsg(1,2)\nReportMsg(,5)");
  EXPECT_EQ(r.Ticks(1), (Messages{"1.000000,2.000000,", "1.000000,5.000000,"}));
}

TEST(ScriptRuntime, EventsAndFrameCommand) {
  TScriptTask& main = script_host::MainTask();
  auto script = Compile("[OnCommand]\nReportMsg(input0,input1,input2)");
  Reset();
  main.Bind(script.get());
  Running r("[OnStart]\nFrame.Command(4,5)");
  // Frame.Command(4,5) in r's task raises OnCommand on the main task; its handler runs only in
  // main.Tick below, with the third input not passed.
  r.Ticks(1);
  main.Tick();
  EXPECT_EQ(Links(), (Messages{"4.000000,5.000000,987654336.000000,"}));
  EXPECT_EQ(main.RaiseEvent(kOnHit, "x"), nullptr);  // no such event: nothing
  main.Bind(nullptr);
}

TEST(ScriptRuntime, BindKeepsTaskVariables) {
  auto a = Compile("#taskvar a\n#taskvar b\n[OnStart]\nb := 7");
  auto none = Compile("[OnStart]\nreturn");
  auto three = Compile("#taskvar x\n#taskvar y\n#taskvar z\n[F]\nreturn");
  TScriptTask task;
  task.Bind(none.get());
  // Even a script with no task variables leaves one slot.
  EXPECT_EQ(task.taskVariables.size(), 1u);  // at least one slot
  task.Bind(a.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  // Rebinding to a wider script keeps values by index: b, slot 1, still holds 7 and the new third
  // slot starts at 0.
  task.Bind(three.get());
  ASSERT_EQ(task.taskVariables.size(), 3u);
  EXPECT_EQ(task.taskVariables[1], 7.0f);
  EXPECT_EQ(task.taskVariables[2], 0.0f);
}

// A long step asks the interpreter where it is; the thread that runs next answers with
// the statement it is about to run, once, and runs on.
TEST(ScriptRuntime, LongStepIsAnsweredWithTheStatementAboutToRun) {
  Running r("[OnStart]\nStartThread(Spin,Spin)\n[Spin]\nn := 0\nwhile(n < 3)\nn := n + 1\nwait(1)\nend\nReportMsg(n)\n");
  // The script's lines are numbered from "[OnStart]" as 1, so [Spin] is 3, the wait 7 and the
  // loop's end 8.
  r.Ticks(1);  // Spin waits at line 7; it goes on at the end of the loop, line 8, which tests again
  const std::uint32_t before = script::LastLongStep().count;
  // Requests a report with 1234 ms elapsed, shown as 1.2 s; it is answered in the next tick and
  // the request goes back to 0.
  script::RequestLongStepReport(1234);
  EXPECT_EQ(r.Ticks(1), (Messages{"Long step: t.script:8, function Spin, thread Spin (the step has run 1.2 s and goes on)"}));
  const script::LongStep& s = script::LastLongStep();
  EXPECT_EQ(s.count, before + 1);
  EXPECT_EQ(s.file, "t.script");
  EXPECT_EQ(s.line, 8);
  EXPECT_EQ(s.function, "Spin");
  EXPECT_EQ(s.thread, "Spin");
  EXPECT_EQ(s.elapsedMs, 1234u);
  EXPECT_EQ(script::longStepRequest.load(), 0u);
  // Clears the long-step message so the last check sees only the loop's result, and the unchanged
  // count shows the request was answered once.
  Reset();
  EXPECT_EQ(r.Ticks(3), (Messages{"3.000000,"}));
  EXPECT_EQ(script::LastLongStep().count, before + 1);
}
