// Jump filling in one pass gives the targets and the errors of the plain definition: a
// chain end is the first later end at depth 0, scanning forward from the if or elseif
// (ifs and whiles open a level, ends close one). Random block programs, well formed or
// not, are filled and compared with that scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "script/compiler.h"
#include "script/expr/string_exception.h"
#include "script_env.h"

namespace {

// The definition, scanned forward from every if and elseif.
int ScanChainEnd(const std::vector<TScriptInstruction>& code, int from) {
  int depth = 0;
  for (int i = from; i < static_cast<int>(code.size()); ++i) {
    int k = code[i].kind;
    if (k == kStmtIf || k == kStmtWhile) {
      ++depth;
    } else if (k == kStmtEnd) {
      if (depth == 0) return i;
      --depth;
    }
  }
  return -1;
}

TScriptFunction RandomBlocks(std::mt19937& rng, int size, bool wellFormed) {
  TScriptFunction f;
  std::vector<int> open;  // kinds
  const int kinds[] = {kStmtIf, kStmtWhile, kStmtElseIf, kStmtElse, kStmtEnd, kStmtBreak, kStmtContinue, kStmtReturn};
  for (int i = 0; i < size; ++i) {
    int k = kinds[rng() % 8];
    if (wellFormed) {
      if (k == kStmtEnd && open.empty()) k = kStmtReturn;
      if ((k == kStmtElse || k == kStmtElseIf) && (open.empty() || open.back() != kStmtIf)) k = kStmtIf;
      if (k == kStmtIf || k == kStmtWhile) open.push_back(k);
      if (k == kStmtElse) open.back() = kStmtElse;
      if (k == kStmtEnd) open.pop_back();
      if ((k == kStmtBreak || k == kStmtContinue) && std::find(open.begin(), open.end(), kStmtWhile) == open.end())
        k = kStmtReturn;
    }
    TScriptInstruction& ins = f.instructions.emplace_back();
    ins.kind = k;
    ins.slots.resize(3);
  }
  if (wellFormed)
    for (std::size_t i = 0; i < open.size(); ++i) f.instructions.emplace_back().kind = kStmtEnd;
  for (auto& ins : f.instructions) ins.slots.resize(3);
  return f;
}

TEST(JumpFilling, ChainEndsMatchTheForwardScan) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    bool wellFormed = round % 2 == 0;
    TScriptFunction f = RandomBlocks(rng, 1 + static_cast<int>(rng() % 60), wellFormed);
    script_test::Reset();
    bool filled = false;
    std::string thrown;
    try {
      filled = script::FillJumpTargets(f);
    } catch (const CStringException& e) {
      thrown = e.message;
    }
    if (wellFormed) {
      ASSERT_TRUE(filled) << round << ": " << thrown;
    }
    if (!filled) continue;
    const auto& code = f.instructions;
    for (int i = 0; i < static_cast<int>(code.size()); ++i) {
      if (code[i].kind == kStmtIf || code[i].kind == kStmtElseIf) {
        EXPECT_EQ(code[i].slots[2].integer, ScanChainEnd(code, i + 1)) << "round " << round << ", at " << i;
      }
    }
  }
}

// With a sink, filling goes on: every faulty statement is named once.
TEST(JumpFilling, SinkCollectsEveryError) {
  struct Collect final : script::JumpErrorSink {
    std::vector<std::pair<int, std::string>> got;
    void Error(int index, const std::string& text) override { got.emplace_back(index, text); }
  } sink;
  TScriptFunction f;
  const int kinds[] = {kStmtElse, kStmtEnd, kStmtBreak, kStmtWhile, kStmtGoto, kStmtIf};
  for (int k : kinds) {
    TScriptInstruction& ins = f.instructions.emplace_back();
    ins.kind = k;
    ins.slots.resize(3);
  }
  f.instructions[4].slots[0].text = "nowhere";
  EXPECT_FALSE(script::FillJumpTargets(f, &sink));
  std::vector<std::pair<int, std::string>> want = {
      {4, "Goto Label: nowhere is not Defined"},
      {0, "This 'Else' has no Corresponding 'If/elseif',script line:0"},
      {5, "Cant find End for If at line:5"},
      {3, "If or While and endif does not correspond at 3"},
      {2, "This 'break' has no Corresponding 'While',script line:2"},
  };
  EXPECT_EQ(sink.got, want);
}

}  // namespace
