// The executor runs statements through ops of their own shape (one-operation
// assignments and conditions, expression trees, also for command arguments). Every shape must give what the compiled
// operation list gives, getters called in the same order, and the jump flag must behave
// as the statement table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>

#include "data/config_file.h"
#include "script/command.h"
#include "script/expr/compiler.h"
#include "script/expr/variables.h"
#include "script/task.h"
#include "script_env.h"

using namespace script_test;
using Messages = std::vector<std::string>;

namespace {

// A getter that counts its calls: shows the order in which operands are read.
float g_ticks = 0.0f;
float TickGet() { return g_ticks += 1.0f; }
void TickSet(float v) { g_ticks = v; }

void RegisterTick() {
  static bool done = [] {
    expr::RegisterVariable("Test.Tick", TVarBinding::Functions("Test.Tick", &TickGet, &TickSet));
    return true;
  }();
  (void)done;
}

// The engine's own "%f" text: MinGW's printf drops the sign of a negative NaN.
std::string Number(float v) { return cfg::FloatToText(v) + ","; }

Messages RunOnStart(const std::string& text, std::span<const TScriptValue> inputs = {}) {
  auto script = Compile(text);
  EXPECT_EQ(script->loadError, "") << text;
  Reset();
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart", inputs);
  task.Tick();
  return Links();
}

}  // namespace

TEST(RunnableForm, ExpressionsGiveWhatTheOperationListGives) {
  RegisterTick();
  const char* const expressions[] = {
      "a", "7", "tv", "input0", "input1", "input2", "input40", "Result0", "Test.Tick", "t",
      "a + b", "a - 1", "2 * a", "a / b", "a / 0", "b ^ 2", "a == 1.5", "a <> b", "a < b",
      "a > b", "a <= 1.5", "a >= 2", "a & b", "t | 0", "t + 1", "tv * input0", "input1 - a",
      "Result0 + a", "Result0 < tv", "Test.Tick * 10 + Test.Tick", "Test.Tick + Test.Tick * 10",
      "Test.Tick - Test.Tick", "(Test.Tick + 1) * (Test.Tick + 2)", "a * 0.5 + b", "a - b - a - b",
      "a * -b", "!a == b", "a & !b", "!t", "sin(a) + 1", "neg(a)", "abs(b) > 1", "Max(a, b) + 1",
      "Max(Test.Tick, Test.Tick * 3)", "Round(a) * b", "sqrt(b)", "(a + b) * (a - b) < 0",
      // two operations fused into one op, and near misses that are not
      "a * b - 3", "2 - a * b", "a + b * a", "a - b - 1", "b * (a + 2)", "a - (b - a)", "t * 2 + a",
      "a * a * a", "100000 * a * 30000", "a / 2 + b", "input0 * 2 + a", "tv * 2 + a", "Test.Tick * 2 + a",
  };
  // inputs: a number, a text (reads 0); input2 and beyond lie past the runner's table.
  const std::vector<TScriptValue> inputs{{0, 3.0f, {}}, {1, 0.0f, "s"}};
  const std::vector<TScriptValue> locals{{0, 1.5f, {}}, {0, -2.0f, {}}, {1, 0.0f, "txt"}};
  const std::vector<float> taskVars{4.0f};
  for (const char* e : expressions) {
    SCOPED_TRACE(e);
    std::string text = std::string("#taskvar tv\n[OnStart]\na := 1.5\nb := -2\nt := \"txt\"\ntv := 4\nResult0 := 2.5\n") +
                       "Test.Tick := 0\nr := " + e + "\nReportMsg(r)\nTest.Tick := 0\nif(" + e +
                       ")\nReportMsg(\"T\")\nelse\nReportMsg(\"F\")\nend\nTest.Tick := 0\nwhile(" + e +
                       ")\nReportMsg(\"W\")\nbreak\nend\nTest.Tick := 0\nReportMsg(0 + (" + e + "))";
    Messages got = RunOnStart(text, inputs);

    expr::SetTaskVariableNames({"tv"});
    const std::vector<std::string> names{"a", "b", "t"};
    CExpression reference = expr::CompileExpression(e, names);
    expr::SetTaskVariableNames({});
    Messages want;
    for (int pass = 0; pass < 4; ++pass) {
      expr::results[0] = 2.5f;
      g_ticks = 0.0f;
      float v = reference.EvaluateGeneric(TExprContext{locals, inputs, taskVars});
      if (pass == 0) want.push_back(Number(v));
      if (pass == 1) want.push_back(v != 0.0f ? "T," : "F,");
      if (pass == 2 && v != 0.0f) want.push_back("W,");
      if (pass == 3) want.push_back(Number(0.0f + v));  // as a command argument
    }
    EXPECT_EQ(got, want);
  }
}

TEST(RunnableForm, AssignmentTargets) {
  auto script = Compile("#taskvar tv\n[OnStart]\nx := 2\ntv := x * 3\nResult3 := tv - x\nrecord.high := Result3 + 1\n"
                        "Unit.ID := x\nPosition.X := x + 1\ns := \"t\"\ns := s + 1\nReportMsg(x,tv,Result3,s)");
  Reset();
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  EXPECT_EQ(Links(), (Messages{Gbk("只读变量不能访问"), "2.000000,6.000000,4.000000,1.000000,"}));
  const TVarBinding* high = expr::FindVariable("record.high");
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(*high->value, 5.0f);
  *high->value = 100.0f;
}

TEST(RunnableForm, LoopConditionShapes) {
  struct Case { const char* condition; const char* step; };
  const Case cases[] = {
      {"n < 3", "n := n + 1"},          {"3 > n", "n := n + 1"},           {"n <> 3", "n := n + 1"},
      {"tv < 3", "tv := tv + 1"},        {"Result1 < 3", "Result1 := Result1 + 1"},
      {"n + 0 < 3", "n := n + 1"},       {"Max(n, 0) < 3", "n := n + 1"}, {"3 - n", "n := n + 1"},
      {"!(n == 3)", "n := n + 1"},       {"n < 3 & 1", "n := n + 1"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("#taskvar tv\n[OnStart]\nn := 0\ntv := 0\nResult1 := 0\nk := 0\nwhile(") +
                       c.condition + ")\n" + c.step + "\nk := k + 1\nend\nReportMsg(k)";
    EXPECT_EQ(RunOnStart(text), (Messages{"3.000000,"})) << c.condition;
  }
}

// An elseif tests its condition when the branch before it ended with a jump (a while
// that ran out, an inner if whose condition was false); after a plain statement it goes
// to the end of the chain.
TEST(RunnableForm, ElseIfAfterAJumpTestsItsCondition) {
  struct Case { const char* branch; const char* elseifCondition; bool elseBranchRuns; };
  const Case cases[] = {
      {"n := 0\nwhile(n < 2)\nn := n + 1\nend", "1", true},
      {"n := 0\nwhile(n < 2)\nn := n + 1\nend", "0", false},
      {"if(0)\nReportMsg(\"inner\")\nend", "1", true},
      {"if(1)\nn := 1\nend", "1", false},
      {"n := 1", "1", false},
      {"n := 1\n->label", "1", false},
      {"while(1)\nbreak\nend", "1", true},
      {"n := 0\nwhile(1)\nn := n + 1\nif(n > 2)\nbreak\nend\nend", "0", false},
  };
  for (const Case& c : cases) {
    std::string text = std::string("[OnStart]\nif(1)\n") + c.branch + "\nelseif(" + c.elseifCondition +
                       ")\nReportMsg(\"second\")\nend\nReportMsg(\"after\")";
    Messages want = c.elseBranchRuns ? Messages{"second,", "after,"} : Messages{"after,"};
    EXPECT_EQ(RunOnStart(text), want) << c.branch;
  }
}

TEST(RunnableForm, JumpsPastLabelsAndEnds) {
  EXPECT_EQ(RunOnStart("[OnStart]\ni := 0\n->top\ni := i + 1\nif(i < 3)\ngoto top\nend\n->out\nReportMsg(i)"),
            (Messages{"3.000000,"}));
  // A wait resumes at the label after it; the loop body reads what it wrote.
  auto script = Compile("[OnStart]\ni := 0\nwhile(i < 2)\nwait(1)\n->here\ni := i + 1\nReportMsg(i)\nend");
  Reset();
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart");
  for (int k = 0; k < 4; ++k) task.Tick();
  EXPECT_EQ(Links(), (Messages{"1.000000,", "2.000000,"}));
  EXPECT_TRUE(task.threads.empty());
}

// A function cut short by a load error keeps the statements before it; it runs them and
// returns instead of following a jump that was never filled.
TEST(RunnableForm, IncompleteFunctionRunsWhatItHas) {
  auto script = Compile("[F]\nReportMsg(1)\nwhile(1)\nReportMsg(2)\nif (x)\nend");
  ASSERT_NE(script->loadError, "");
  Reset();
  TScriptTask task;
  task.Bind(script.get());
  task.AddThread("t", script->FindFunction("F"));
  task.Tick();
  EXPECT_EQ(Links(), (Messages{"1.000000,", "2.000000,"}));
  EXPECT_TRUE(task.threads.empty());
}

// Straight-line code runs op to op without returning to the executor; a long function
// must still run in any build.
TEST(RunnableForm, LongStraightFunction) {
  std::string text = "[OnStart]\nx := 0\n";
  for (int i = 0; i < 3000; ++i) text += "x := x + 1\n";
  text += "ReportMsg(x)";
  EXPECT_EQ(RunOnStart(text), (Messages{"3000.000000,"}));
}

// A command may rebind the running task (its task variables move); the statements after
// it write the task's variables as they are now.
TEST(RunnableForm, CommandThatRebindsTheTask) {
  static std::unique_ptr<TScript> wide;
  std::string many;
  for (int i = 0; i < 64; ++i) many += "#taskvar v" + std::to_string(i) + "\n";
  wide = Compile(many + "[F]\nreturn");
  script::RegisterCommand("Test.Widen", "", [](TScriptArg*, int) { script::CurrentTask()->Bind(wide.get()); });
  auto script = Compile("#taskvar a\n#taskvar b\n[OnStart]\nb := 1\nTest.Widen()\nb := b + 2\nReportMsg(b)");
  Reset();
  TScriptTask task;
  task.Bind(script.get());
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
  EXPECT_EQ(Links(), (Messages{"3.000000,"}));
  ASSERT_EQ(task.taskVariables.size(), 64u);
  EXPECT_EQ(task.taskVariables[1], 3.0f);
  task.Bind(nullptr);
}

// Forward jumps may skip any op; the executor's depth must stay bounded all the same, in
// every build. A long function with a skipped branch around every 256th op, and one
// whose skipped branch starts there, both run to the end.
TEST(RunnableForm, LongFunctionWithForwardJumpsKeepsTheStackBounded) {
  for (int offset : {0, 1, 2}) {
    std::string text = "[OnStart]\nx := 0\n";
    int statements = 1;
    while (statements < 64000) {
      if ((statements + offset) % 256 == 0) {
        text += "if(0)\nx := x + 1000\nx := x + 1000\nend\n";
        statements += 4;
      } else {
        text += "x := x + 1\n";
        ++statements;
      }
    }
    text += "ReportMsg(x)";
    auto script = Compile(text);
    ASSERT_EQ(script->loadError, "");
    int adds = 0;
    for (const TScriptInstruction& ins : script->functions[0].instructions)
      adds += ins.kind == kStmtAssign && ins.slots[1].kind == TScriptArg::kExpression;
    int skipped = 2 * static_cast<int>(std::count_if(script->functions[0].instructions.begin(),
                                                     script->functions[0].instructions.end(),
                                                     [](const TScriptInstruction& i) { return i.kind == kStmtIf; }));
    Reset();
    TScriptTask task;
    task.Bind(script.get());
    task.RaiseEvent(kOnStart, "OnStart");
    // On a thread with a small stack (1 MB): an unbounded chain of 64,000 ops overflows it
    // in any build that does not turn the calls into jumps.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* t) -> void* {
      static_cast<TScriptTask*>(t)->Tick();
      return nullptr;
    }, &task), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(Links(), (Messages{Number(static_cast<float>(adds - skipped))})) << offset;
  }
}

// A wait or command followed by a plain jump (else, a loop's end) resumes past the jump
// with the jump flag set, as if it had run it.
TEST(RunnableForm, ResumingPastAJumpSetsTheFlag) {
  struct Case { const char* text; Messages want; };
  const Case cases[] = {
      {"[OnStart]\nif(1)\nif(1)\nwait(1)\nelse\nReportMsg(\"no\")\nend\nelseif(1)\nReportMsg(\"second\")\nend", {"second,"}},
      {"[OnStart]\nif(1)\nif(1)\nReportMsg(1)\nelse\nReportMsg(\"no\")\nend\nelseif(1)\nReportMsg(\"second\")\nend",
       {"1.000000,", "second,"}},
      {"[OnStart]\nn := 0\nwhile(1)\nn := n + 1\nif(n > 2)\nbreak\nend\nwait(1)\nend\nReportMsg(n)", {"3.000000,"}},
      {"[OnStart]\nn := 0\nwhile(n < 2)\nn := n + 1\nwait(1)\nend\nReportMsg(n)", {"2.000000,"}},
  };
  for (const Case& c : cases) {
    auto script = Compile(c.text);
    ASSERT_EQ(script->loadError, "");
    Reset();
    TScriptTask task;
    task.Bind(script.get());
    task.RaiseEvent(kOnStart, "OnStart");
    for (int k = 0; k < 5; ++k) task.Tick();
    EXPECT_EQ(Links(), c.want) << c.text;
    EXPECT_TRUE(task.threads.empty());
  }
}

// Locals are numbers unless the function gives them a text somewhere; such a local reads
// 0 in expressions while it holds text and is handed to commands as text.
TEST(RunnableForm, LocalsThatHoldText) {
  EXPECT_EQ(RunOnStart("[OnStart]\ns := 2\nReportMsg(s)\ns := \"ab\"\nx := s * 2 + 1\nReportMsg(s,x)\n"
                       "s := x * 3 - 1\nReportMsg(s)\ns := \"c\"\ny := s\nReportMsg(y,s)\nStartThread(T,F,s,x)\n"
                       "[F]\nReportMsg(input0, input1)"),
            (Messages{"2.000000,", "ab,1.000000,", "2.000000,", "0.000000,c,", "c,1.000000,"}));
}
