/*
 * Tests for the script compiler. Each test compiles script text through the shared Compile helper
 * and checks the result: the functions, the event table, each instruction's kind and argument
 * slots, and the exact load-error text. Instructions are addressed by index. Control statements
 * keep jump indices in their integer slots. The error cases form a parameter table, and each one
 * checks the whole loadError and, when given, the first report.
 */
#include <gtest/gtest.h>

#include "script/command.h"
#include "script_env.h"
#include "support/case_name.h"

using namespace script_test;

// The while at index 1 keeps in slot 1 the index 5 of the first instruction after its end. The end
// at index 4 keeps in slot 0 the index 1 of the while it returns to. n is local 0 and score is
// task variable 0.
TEST(ScriptCompiler, WorkedExample) {
  auto s = Compile("#taskvar score\n[OnStart]\nn := 0\nwhile(n < 3)\nn := n + 1\nReportMsg(n)\nend\nscore := n * 10");
  ASSERT_EQ(s->loadError, "");
  ASSERT_EQ(s->taskVariableNames, std::vector<std::string>{"score"});
  ASSERT_EQ(s->functions.size(), 1u);
  const TScriptFunction& f = s->functions[0];
  EXPECT_EQ(s->events[kOnStart], &f);
  EXPECT_EQ(f.localNames, std::vector<std::string>{"n"});
  ASSERT_EQ(f.instructions.size(), 6u);
  const auto& c = f.instructions;
  // Each row gives one instruction's kind, then the kind and integer of its first two slots, in
  // instruction order.
  struct Row { int kind, slot0Kind, slot0Int, slot1Kind, slot1Int; };
  const Row rows[] = {
      {kStmtAssign, TScriptArg::kLocal, 0, TScriptArg::kNumber, 0},
      {kStmtWhile, TScriptArg::kNone, 0, TScriptArg::kExpression, 5},
      {kStmtAssign, TScriptArg::kLocal, 0, TScriptArg::kExpression, 0},
      {kStmtCall, TScriptArg::kLocal, 0, TScriptArg::kNone, 0},
      {kStmtEnd, TScriptArg::kInteger, 1, TScriptArg::kNone, 0},
      {kStmtAssign, TScriptArg::kTaskVar, 0, TScriptArg::kExpression, 0},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i].kind, rows[i].kind);
    EXPECT_EQ(c[i].slots[0].kind, rows[i].slot0Kind);
    EXPECT_EQ(c[i].slots[0].integer, rows[i].slot0Int);
    EXPECT_EQ(c[i].slots[1].kind, rows[i].slot1Kind);
    EXPECT_EQ(c[i].slots[1].integer, rows[i].slot1Int);
  }
  // The call keeps the command found by its lower-case name and its argument count. The first
  // assignment's 0 is stored as a number.
  EXPECT_EQ(c[3].command, script::FindCommand("reportmsg"));
  EXPECT_EQ(c[3].argCount, 1);
  EXPECT_EQ(c[0].slots[1].number, 0.0f);
}

// One load-error case: the script text, the expected load error, and an optional first report.
struct LoadErrorCase {
  const char* text;
  std::string error;  // the load error text after "[File]=t.script\n"
  const char* report = "";  // an error report it makes first, if any
};

class ScriptLoadError : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(ScriptLoadError, Message) {
  // Reset clears earlier reports, so Errors()[0] is a report made by this compile.
  Reset();
  const LoadErrorCase& c = GetParam();
  auto s = Compile(c.text);
  EXPECT_EQ(s->loadError, "[File]=t.script\n" + c.error);
  // An empty report string means the case checks only the load error.
  if (*c.report) {
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], c.report);
  }
  // After any load error, no event is bound to a function.
  for (auto* e : s->events) EXPECT_EQ(e, nullptr);
}

// Instruction Line counts from 0 over the raw lines after the header, blank ones included. The
// echoed line gets one added space and keeps its own leading spaces. Each test is named from its
// case's text.
INSTANTIATE_TEST_SUITE_P(Table, ScriptLoadError, ::testing::Values(
    LoadErrorCase{"[F]\nx := 1\nif (x > 1)\nend", "[script]=F:\n[Instruction Line]=1:\n if (x > 1)\nExpression Error"},
    LoadErrorCase{"[F]\n\n  foo bar ; // c", "[script]=F:\n[Instruction Line]=1:\n   foo bar ; // c\nfoo bar:Unknow Command\n"},
    LoadErrorCase{"[F]\nReportMsg (1)", "[script]=F:\n[Instruction Line]=0:\n ReportMsg (1)\nReportMsg (1):Unknow Command\n"},
    LoadErrorCase{"[F]\nn := n + 1",
                  "[script]=F:\n[Instruction Line]=0:\n n := n + 1\n" + Gbk("表达式词法分析出错:\n") + "n + 1",
                  "undefined token:n"},
    LoadErrorCase{"[F]\nwhile(1)\nelse\nend", "[script]=F:\nThis 'Else' has no Corresponding 'If/elseif',script line:1"},
    LoadErrorCase{"[F]\nwhile(1)\nelseif(2)\nend", "[script]=F:\nThis 'Elseif' has no Corresponding 'If/elseif',script line:1"},
    LoadErrorCase{"[F]\nelseif(2)\nend", "[script]=F:\nThis 'Elseif' has no Corresponding 'If/elseif',script line:0"},
    LoadErrorCase{"[F]\n->a\ngoto A", "[script]=F:\nFillJumpIndex Fail.\n", "Goto Label: A is not Defined"},
    LoadErrorCase{"[F]\nx := 1\nif(x)", "[script]=F:\nCant find End for If at line:1"},
    LoadErrorCase{"[F]\nend", "[script]=F:\nFillJumpIndex Fail.\n", "This 'End' has no Corresponding 'While/If',script line:0"},
    LoadErrorCase{"[F]\nwhile(1)", "[script]=F:\nIf or While and endif does not correspond at 0"},
    LoadErrorCase{"[F]\nbreak", "[script]=F:\nFillJumpIndex Fail.\n", "This 'break' has no Corresponding 'While',script line:0"},
    LoadErrorCase{"[F]\nif(1)\ncontinue\nend", "[script]=F:\nFillJumpIndex Fail.\n", "This 'continue' has no Corresponding 'While',script line:1"},
    LoadErrorCase{"[A]\nreturn\n[B]\nReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)",
                  "[script]=B:\n[Instruction Line]=0:\n ReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33)\n"
                  "ReportMsg(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33):Too Many Arguments (at most 32)\n"}),
    test_support::NameByText<&LoadErrorCase::text>{});

TEST(ScriptCompiler, FailedFunctionStaysAndStopsLoading) {
  // A fails on foo, so its one compiled instruction stays. B and OnStart are never compiled, and
  // OnStart stays unbound.
  auto s = Compile("[A]\nx := 1\nfoo\n[B]\ny := 2\n[OnStart]\nreturn");
  ASSERT_EQ(s->functions.size(), 1u);
  EXPECT_EQ(s->functions[0].instructions.size(), 1u);  // the failing line is not kept
  EXPECT_EQ(s->events[kOnStart], nullptr);
}

TEST(ScriptCompiler, IfChainTargets) {
  // The indices are 2 if, 4 elseif, 6 else, 8 end and 9 the line after. The if and the elseif keep
  // their false target in slot 1 and the chain end in slot 2.
  auto s = Compile("[F]\na := 1\nb := 0\nif(a)\nx := 1\nelseif(b)\nx := 2\nelse\nx := 3\nend\nx := 4");
  ASSERT_EQ(s->loadError, "");
  const auto& c = s->functions[0].instructions;
  EXPECT_EQ(c[2].slots[1].integer, 4);  // if false -> elseif
  EXPECT_EQ(c[2].slots[2].integer, 8);  // chain end
  EXPECT_EQ(c[4].slots[1].integer, 7);  // elseif false -> after else
  EXPECT_EQ(c[4].slots[2].integer, 8);
  EXPECT_EQ(c[6].slots[0].integer, 9);  // else -> after end
}

TEST(ScriptCompiler, ArgumentKinds) {
  // Audio.PlayMusic is "s"; Audio.PlaySoundDirect "sv"; ReportMsg takes any.
  auto s = Compile("[F]\nv := 2\nAudio.PlayMusic(boss.ogg)\nAudio.PlayMusic('boss.ogg')\nAudio.PlayMusic(\"boss.ogg\")\n"
                   "Audio.PlaySoundDirect(input3,v * 2)\nGUI.ControlChangeText(\"a,b\")\nReportMsg(,\"t\",1.5,input,v,v+1)\n"
                   "GUI.ControlChangeText(a, \"b\")");
  ASSERT_EQ(s->loadError, "");
  const auto& c = s->functions[0].instructions;
  // Bare, single-quoted and double-quoted arguments to the text-only parameter all give the same
  // text.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c[i].slots[0].kind, TScriptArg::kText);
    EXPECT_EQ(c[i].slots[0].text, "boss.ogg");
  }
  // input3 becomes the input kind with 3 in integer. The second parameter accepts an expression.
  EXPECT_EQ(c[4].slots[0].kind, TScriptArg::kInput);
  EXPECT_EQ(c[4].slots[0].integer, 3);
  EXPECT_EQ(c[4].slots[1].kind, TScriptArg::kExpression);
  ASSERT_EQ(c[5].argCount, 2);  // quotes do not protect commas
  EXPECT_EQ(c[5].slots[0].text, "\"a");
  EXPECT_EQ(c[5].slots[1].text, "b\"");
  // ReportMsg takes any kind, so each kind follows its text: empty is none, quoted is text, 1.5 is
  // a number, input is the input kind, v is the local and v+1 is an expression.
  const int kinds[] = {TScriptArg::kNone, TScriptArg::kText, TScriptArg::kNumber, TScriptArg::kInput,
                       TScriptArg::kLocal, TScriptArg::kExpression};
  ASSERT_EQ(c[6].argCount, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[6].slots[i].kind, kinds[i]) << i;
  EXPECT_EQ(c[7].slots[1].text, " \"b\"");  // a space after the comma keeps the quotes
}

TEST(ScriptCompiler, AssignmentTargets) {
  auto s = Compile("#taskvar Score\n[F]\nx := 5\nX := 6\nt := \" ab \"\nt:=\"c\"\nscore := 1\nResult3 := 2\nrecord.stage := 4\nq :=");
  ASSERT_EQ(s->loadError, "");
  const auto& f = s->functions[0];
  // X reuses x's slot 0, so local names are matched without case. score, Result3 and record.stage
  // are not locals.
  EXPECT_EQ(f.localNames, (std::vector<std::string>{"x", "t", "q"}));
  const auto& c = f.instructions;
  EXPECT_EQ(c[1].slots[0].integer, 0);
  // A quoted value makes the target a text local, and the spaces around the quoted text are
  // dropped: " ab " becomes ab.
  EXPECT_EQ(c[2].slots[0].kind, TScriptArg::kLocalText);
  EXPECT_EQ(c[2].slots[1].text, "ab");
  EXPECT_EQ(c[3].slots[1].text, "c");
  // score matches #taskvar Score despite case. Result3 and record.stage go to engine variables.
  EXPECT_EQ(c[4].slots[0].kind, TScriptArg::kTaskVar);
  EXPECT_EQ(c[5].slots[0].kind, TScriptArg::kEngineVar);
  EXPECT_EQ(c[6].slots[0].kind, TScriptArg::kEngineVar);
  EXPECT_EQ(c[7].slots[1].kind, TScriptArg::kNumber);  // an empty value is the number 0
}

TEST(ScriptCompiler, SectionQuirks) {
  // Each case lists the instruction count of every compiled function, in order. An empty list
  // means no function is made.
  struct Case { const char* text; std::vector<std::size_t> counts; };
  const Case cases[] = {
      {"x := 1", {}},                                          // no sections
      {"[F]\nx := 1\nReportMsg([OK])\ny := 2\n[G]\nz := 1", {1, 1}},  // brackets end the function
      {"[F]\nx := 1 // [a] note\ny := 2", {0}},
      {"[F] // head\nx := 1", {0}},                             // header with a comment is not found
      {"[F]\nx := 1\n[f]\ny := 1\nz := 2", {1, 1}},            // both compiled from the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Compile(c.text);
    EXPECT_EQ(s->loadError, "");
    ASSERT_EQ(s->functions.size(), c.counts.size());
    for (std::size_t i = 0; i < c.counts.size(); ++i) EXPECT_EQ(s->functions[i].instructions.size(), c.counts[i]);
  }
}

TEST(ScriptCompiler, ConstantsFromDefinitions) {
  // Reset comes first so that Errors()[0] is the undefined-token report from this first compile,
  // the one that uses speed.
  Reset();
  auto s = Compile("[F]\na := Difficulty + DEADZONE\nb := speed");
  EXPECT_NE(s->loadError, "");  // Speed=1e3 is a text constant: undefined token
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors()[0], "undefined token:speed");
  auto t = Compile("[F]\na := Difficulty + DEADZONE + hidden * 0");
  EXPECT_NE(t->loadError, "");  // a commented-out line defines nothing
  // Without speed and hidden, the same sum compiles. Evaluating the stored expression then shows
  // which definition of each name was kept.
  auto u = Compile("[F]\na := Difficulty + DEADZONE");
  ASSERT_EQ(u->loadError, "");
  EXPECT_FLOAT_EQ(u->functions[0].instructions[0].slots[1].expression->Evaluate(), 2.25f);  // first wins
}
