// The script engine seen from outside: a game root whose "Global/GameMain.script" talks
// over the debug link, run by the real program headless for a few steps, with a monitor
// listening. Also the record file across runs and kills, and `orvane --check`.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using Messages = std::vector<std::string>;

constexpr const char* kRecord = "[data]\nStage = 3 ; // reached\nHigh=100\n";

// A complete root, so that no missing file adds a report of its own.
struct Root {
  explicit Root(const std::string& mainScript) {
    root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
    root.Write("Global/Definitions.txt", "[defs]\nLives=3\nTitle=Orvane\n");
    root.Write("Global/GlobalFonts.txt", "// no fonts: nothing here draws text\n");
    root.Write("Global/ExtraGlobalVariables.dat", "[game]\nBonus\n");
    root.Write("Global/Record.dat", kRecord);
    root.Write("Global/GameMain.script", mainScript);
  }
  GameRun Run(int steps) const {
    return RunOrvane({"--root", root.Path(), "--headless", "--steps", std::to_string(steps)});
  }
  // "[File]=" and the path of the main script as the engine writes it.
  std::string FileLine() const { return "[File]=" + root.Path() + "\\Global\\GameMain.script\n"; }
  TempRoot root;
};

struct RunCase {
  const char* name;
  const char* script;
  int steps;
  Messages expected;  // UTF-8
};

class ScriptRun : public testing::TestWithParam<RunCase> {};

TEST_P(ScriptRun, LinkReceivesExactlyThePredictedMessages) {
  const RunCase& c = GetParam();
  Root r(c.script);
  GameRun run = r.Run(c.steps);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.Utf8(), c.expected);
}

const RunCase kRuns[] = {
    {"ReportMsgForms",
     "[OnStart]\nReportMsg(1.5,\"ab\",'c')\nReportMsg()\nReportMsg(Lives * 2,record.Stage,input0,Bonus)\n"
     "n := 7\ns := \" t \"\nReportMsg(n,s,n / 2)\n",
     1,
     {"1.500000,ab,c,", "", "6.000000,3.000000,987654336.000000,0.000000,", "7.000000,t,3.500000,"}},
    // StartThread runs the new thread later in the same step; wait(2) resumes two steps on.
    {"SchedulingExample",
     "[OnStart]\nStartThread(T,Loop)\nReportMsg(1)\nwait(2)\nReportMsg(2)\n[Loop]\nReportMsg(3)\nwait(1)\nReportMsg(4)\n",
     3,
     {"1.000000,", "3.000000,", "4.000000,", "2.000000,"}},
    {"CompileExample",
     "#taskvar score\n[OnStart]\nn := 0\nwhile(n < 3)\nn := n + 1\nReportMsg(n)\nend\nscore := n * 10\nReportMsg(score)\n",
     1,
     {"1.000000,", "2.000000,", "3.000000,", "30.000000,"}},
    // OnStart runs once, in the first step; its thread then reports once a step.
    {"OnStartOnceThenOneReportPerStep",
     "[OnStart]\nReportMsg(\"start\")\nk := 0\nwhile(1)\nReportMsg(k)\nk := k + 1\nwait(1)\nend\n",
     3,
     {"start,", "0.000000,", "1.000000,", "2.000000,"}},
    {"FrameCommandRaisesOnCommandInTheSameStep",
     "[OnStart]\nFrame.Command(4,5)\nReportMsg(\"after\")\n[OnCommand]\nReportMsg(\"cmd\",input0,input1,input2)\n",
     1,
     {"after,", "cmd,4.000000,5.000000,987654336.000000,"}},
    // The quit request ends the run after the step that made it.
    {"QuitGameEndsTheRun",
     "[OnStart]\nReportMsg(1)\nwait(1)\nFrame.QuitGame()\nReportMsg(2)\nwait(1)\nReportMsg(3)\n",
     100,
     {"1.000000,", "2.000000,"}},
    {"ThreadThatKillsItselfEnds",
     "[OnStart]\nStartThread(A,Other)\nReportMsg(1)\nKillThread(OnStart)\nReportMsg(2)\n"
     "[Other]\nReportMsg(\"o\")\nwait(1)\nCheckThread(OnStart)\nReportMsg(Result0)\n",
     3,
     {"1.000000,", "o,", "0.000000,"}},
    // An assignment finds a task variable first, an expression finds engine variables
    // first: the global Bonus hides the task variable bonus from expressions.
    {"TaskVariableHiddenByGlobalInExpressions",
     "#taskvar bonus\n[OnStart]\nbonus := 5\nReportMsg(bonus)\n",
     1,
     {"0.000000,"}},
    {"RuntimeReports",
     "[OnStart]\nUnit.ID := 1\nStartThread(T,Loop)\nStartThread(t,Loop)\n[Loop]\nwait(1)\n",
     1,
     {"只读变量不能访问", "Thread添加失败:t:Loop"}},
    // Brackets that do not match are reported and the call keeps the arguments before them.
    {"BracketMismatchLoadsOn",
     "[OnStart]\nReportMsg(1,(2)\nReportMsg(\"next\")\n",
     1,
     {"1,(2 : Bracket Mismatch", "1.000000,", "next,"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// --- load errors --------------------------------------------------------------------------

struct LoadErrorCase {
  const char* name;
  const char* function;  // the lines of [OnStart]
  Messages reportsBefore;  // error reports sent before the load error (UTF-8)
  const char* error;     // the load error after "[File]=...\n"
};

class LoadError : public testing::TestWithParam<LoadErrorCase> {};

// A failed load reports the file, the function and (for a statement) the line, and the
// script then has no events: OnStart sends nothing.
TEST_P(LoadError, ReachesTheLinkWithItsLayout) {
  const LoadErrorCase& c = GetParam();
  Root r(std::string("[OnStart]\n") + c.function + "\n[Later]\nReportMsg(\"never\")\n");
  GameRun run = r.Run(2);
  EXPECT_EQ(run.exitCode, 1) << run.stderrText;  // headless, a main script that fails to load ends the run
  Messages expected = c.reportsBefore;
  expected.push_back(r.FileLine() + c.error);
  EXPECT_EQ(run.Utf8(), expected);
}

const LoadErrorCase kLoadErrors[] = {
    // The line number counts every line of the function; the line is shown as read.
    {"UnknownStatement", "ReportMsg(1)\n\n// note\n  foo bar  // c", {},
     "[script]=OnStart:\n[Instruction Line]=3:\n   foo bar  // c\nfoo bar:Unknow Command\n"},
    {"CommandWithSpaceBeforeBracket", "ReportMsg (1)", {},
     "[script]=OnStart:\n[Instruction Line]=0:\n ReportMsg (1)\nReportMsg (1):Unknow Command\n"},
    {"SpaceAfterIf", "x := 2\nif (x > 1)\nend", {},
     "[script]=OnStart:\n[Instruction Line]=1:\n if (x > 1)\nExpression Error"},
    {"EmptyCondition", "if()\nend", {},
     "[script]=OnStart:\n[Instruction Line]=0:\n if()\n表达式字符串为空:\n"},
    {"UndefinedName", "n := n + 1", {"undefined token:n"},
     "[script]=OnStart:\n[Instruction Line]=0:\n n := n + 1\n表达式词法分析出错:\nn + 1"},
    {"TooManyArguments",
     "ReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)", {},
     "[script]=OnStart:\n[Instruction Line]=0:\n "
     "ReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)\n"
     "ReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)"
     ":Too Many Arguments (at most 32)\n"},
    {"MissingLabel", "goto nowhere\n->Nowhere", {"Goto Label: nowhere is not Defined"},
     "[script]=OnStart:\nFillJumpIndex Fail.\n"},
    {"IfWithoutEnd", "ReportMsg(1)\nif(1)\nReportMsg(2)", {},
     "[script]=OnStart:\nCant find End for If at line:1"},
    {"ElseWithoutIf", "while(1)\nelse\nend", {},
     "[script]=OnStart:\nThis 'Else' has no Corresponding 'If/elseif',script line:1"},
    {"ElseIfWithoutIf", "while(1)\nelseif(1)\nend", {},
     "[script]=OnStart:\nThis 'Elseif' has no Corresponding 'If/elseif',script line:1"},
    {"EndWithoutBlock", "ReportMsg(1)\nend", {"This 'End' has no Corresponding 'While/If',script line:1"},
     "[script]=OnStart:\nFillJumpIndex Fail.\n"},
    {"WhileWithoutEnd", "while(1)\nwait(1)", {},
     "[script]=OnStart:\nIf or While and endif does not correspond at 0"},
    {"ContinueOutsideWhile", "if(1)\ncontinue\nend", {"This 'continue' has no Corresponding 'While',script line:1"},
     "[script]=OnStart:\nFillJumpIndex Fail.\n"},
    {"BreakOutsideWhile", "break", {"This 'break' has no Corresponding 'While',script line:0"},
     "[script]=OnStart:\nFillJumpIndex Fail.\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, LoadError, testing::ValuesIn(kLoadErrors),
                         [](const testing::TestParamInfo<LoadErrorCase>& i) { return std::string(i.param.name); });

// An error in a later function names that function; the functions before it stay
// compiled but no event is bound, so OnStart does not run.
TEST(LoadErrorLater, NamesTheFailingFunctionAndBindsNoEvent) {
  Root r("[OnStart]\nReportMsg(\"never\")\n[Helper]\nx := 1\nx := y\n");
  GameRun run = r.Run(2);
  EXPECT_EQ(run.Utf8(), (Messages{"undefined token:y", r.FileLine() + "[script]=Helper:\n[Instruction Line]=1:\n x := y\n"
                                                                         "表达式词法分析出错:\ny"}));
}

// --- the record file ------------------------------------------------------------------------

TEST(RecordFile, ValuesSurviveARun) {
  Root r("[OnStart]\nrecord.Stage := record.Stage + 1\nReportMsg(record.stage,record.High)\n");
  EXPECT_EQ(r.Run(1).Utf8(), (Messages{"4.000000,100.000000,"}));
  EXPECT_EQ(r.Run(1).Utf8(), (Messages{"5.000000,100.000000,"}));
  EXPECT_EQ(r.root.Read("Global/Record.dat"), "[data]\nStage=5.000000\nHigh=100.000000\n");
}

// What follows an over-long line is not read, and not lost: a run that changes another
// record keeps both records after it, byte for byte; the line is reported once.
TEST(RecordFile, RecordsAfterAnOverLongLineSurviveARun) {
  Root r("[OnStart]\nrecord.Stage := record.Stage + 1\n");
  const std::string unread = std::string(600, '#') + "\nBest=2580\nLap=7.5\n";
  r.root.Write("Global/Record.dat", kRecord + unread);
  GameRun run = r.Run(2);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Utf8(), (Messages{"record file: line 4 is longer than 511 characters; it and the lines after it are "
                                  "not read, and saving keeps them as they are: $\\global\\Record.dat"}));
  EXPECT_EQ(r.root.Read("Global/Record.dat"), "[data]\nStage=4.000000\nHigh=100.000000\n" + unread);
}

TEST(RecordFile, KilledRunLeavesThePreviousFile) {
  Root r("[OnStart]\nrecord.Stage := 99\nReportMsg(\"changed\")\nwhile(1)\nwait(1)\nend\n");
  GameRun run = RunOrvane({"--root", r.root.Path(), "--headless"}, {}, 30000, "changed,");
  EXPECT_EQ(run.exitCode, -1);  // killed
  ASSERT_EQ(run.Utf8(), (Messages{"changed,"}));
  EXPECT_EQ(r.root.Read("Global/Record.dat"), kRecord);
}

// Kills at every moment of a short run, save at exit included: the file is always the
// previous one or a whole new one.
TEST(RecordFile, KillAtAnyMomentKeepsAWholeFile) {
  Root r("[OnStart]\nrecord.Stage := record.Stage + 1\n");
  for (int delayMs = 1; delayMs <= 120; delayMs += 7) {
    std::string before = r.root.Read("Global/Record.dat");
    RunOrvane({"--root", r.root.Path(), "--headless", "--steps", "2"}, {}, delayMs);
    std::string after = r.root.Read("Global/Record.dat");
    if (after == before) continue;
    float stage = 0.0f;
    char rest[64] = {};
    ASSERT_EQ(std::sscanf(after.c_str(), "[data]\nStage=%f\n%63[^$]", &stage, rest), 2) << after;
    EXPECT_EQ(std::string(rest), "High=100.000000\n") << after;
  }
}

// --- orvane --check -------------------------------------------------------------------------

TEST(Check, DemoGamePasses) {
  const char* source = std::getenv("ORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  GameRun run = RunOrvane({"--check", "--root", std::string(source) + "/game"});
  EXPECT_EQ(run.exitCode, 0) << run.stdoutText << run.stderrText;
  EXPECT_NE(run.stdoutText.find(" 0 failed"), std::string::npos) << run.stdoutText;
}

TEST(Check, ListsTheErrorOfEveryBrokenScriptAndFails) {
  Root r("[OnStart]\nReportMsg(1)\n");
  r.root.Write("Scenes/good.script", "[OnStart]\nwait(1)\n");
  r.root.Write("Scenes/bad.script", "[OnStart]\nif(1)\n");
  r.root.Write("Units/Worse.SCRIPT", "[OnHit]\nx := \n[OnDestroy]\n\xcb\xb5\xc3\xf7\n");  // 说明 in GBK
  GameRun run = RunOrvane({"--check", "--root", r.root.Path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stdoutText.find("Scenes/bad.script:2: error: Cant find End for If at line:0 -- "), std::string::npos)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("Units/Worse.SCRIPT:4: error: 说明:Unknow Command -- unknown command"),
            std::string::npos)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("4 script(s) checked, 2 failed"), std::string::npos) << run.stdoutText;
}

}  // namespace
