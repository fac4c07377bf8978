// Jump targets of one function, resolved after all its statements are compiled.
#include <string>
#include <utility>
#include <vector>

#include "script/compiler.h"
#include "script/expr/report_error.h"
#include "script/expr/string_exception.h"

namespace script {
namespace {

using Code = std::vector<TScriptInstruction>;

void SetJump(TScriptArg& slot, int target) {
  slot.kind = TScriptArg::kInteger;
  slot.integer = target;
}

// Index of the end that closes the if/elseif chain starting at from - 1, or -1.
int FindChainEnd(const Code& code, int from) {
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

bool FillGotos(Code& code) {
  std::vector<std::pair<std::string, int>> labels;
  for (int i = 0; i < static_cast<int>(code.size()); ++i)
    if (code[i].kind == kStmtLabel) labels.emplace_back(code[i].slots[0].text, i);
  for (TScriptInstruction& ins : code) {
    if (ins.kind != kStmtGoto) continue;
    const std::string& name = ins.slots[0].text;
    int target = -1;
    for (const auto& [label, index] : labels)
      if (label == name) { target = index; break; }
    if (target < 0) {
      expr::ReportError("Goto Label: " + name + " is not Defined");
      return false;
    }
    ins.slots[0].integer = target;
  }
  return true;
}

bool FillBlocks(Code& code) {
  std::vector<int> open;  // instruction indexes of if, elseif, else, while
  for (int i = 0; i < static_cast<int>(code.size()); ++i) {
    TScriptInstruction& ins = code[i];
    switch (ins.kind) {
      case kStmtIf: {
        int end = FindChainEnd(code, i + 1);
        if (end < 0) throw CStringException("Cant find End for If at line:" + std::to_string(i));
        ins.slots[2].integer = end;
        open.push_back(i);
        break;
      }
      case kStmtWhile:
        open.push_back(i);
        break;
      case kStmtElse:
      case kStmtElseIf: {
        int top = open.empty() ? -1 : code[open.back()].kind;
        if (top != kStmtIf && top != kStmtElseIf) {
          throw CStringException(ins.kind == kStmtElse
              ? "This 'Else' has no Corresponding 'If/elseif',script line:" + std::to_string(i)
              : "This 'Elseif' has no Corresponding 'If/elseif',script line:" + std::to_string(i));
        }
        code[open.back()].slots[1].integer = ins.kind == kStmtElse ? i + 1 : i;
        open.pop_back();
        if (ins.kind == kStmtElseIf) {
          int end = FindChainEnd(code, i + 1);
          if (end < 0) throw CStringException("Cant find End for Elseif at line:" + std::to_string(i));
          ins.slots[2].integer = end;
        }
        open.push_back(i);
        break;
      }
      case kStmtEnd: {
        if (open.empty()) {
          expr::ReportError("This 'End' has no Corresponding 'While/If',script line:" + std::to_string(i));
          return false;
        }
        TScriptInstruction& block = code[open.back()];
        open.pop_back();
        if (block.kind == kStmtElse) {
          SetJump(block.slots[0], i + 1);
        } else {
          block.slots[1].integer = i + 1;
          if (block.kind == kStmtWhile) SetJump(ins.slots[0], static_cast<int>(&block - code.data()));
        }
        break;
      }
      default:
        break;
    }
  }
  if (!open.empty())
    throw CStringException("If or While and endif does not correspond at " + std::to_string(open.back()));
  return true;
}

bool FillLoops(Code& code) {
  std::vector<int> open;  // ifs and whiles
  auto innermostWhile = [&]() -> int {
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (code[*it].kind == kStmtWhile) return *it;
    return -1;
  };
  for (int i = 0; i < static_cast<int>(code.size()); ++i) {
    TScriptInstruction& ins = code[i];
    switch (ins.kind) {
      case kStmtIf:
      case kStmtWhile:
        open.push_back(i);
        break;
      case kStmtEnd:
        if (open.empty()) {
          expr::ReportError("This 'End' has no Corresponding 'While/If',script line:" + std::to_string(i));
          return false;
        }
        open.pop_back();
        break;
      case kStmtContinue:
      case kStmtBreak: {
        int loop = innermostWhile();
        if (loop < 0) {
          expr::ReportError(std::string(ins.kind == kStmtContinue ? "This 'continue'" : "This 'break'") +
                            " has no Corresponding 'While',script line:" + std::to_string(i));
          return false;
        }
        SetJump(ins.slots[0], ins.kind == kStmtContinue ? loop : code[loop].slots[1].integer);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool FillJumpTargets(TScriptFunction& function) {
  Code& code = function.instructions;
  return FillGotos(code) && FillBlocks(code) && FillLoops(code);
}

}  // namespace script
