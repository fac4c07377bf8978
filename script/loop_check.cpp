#include "script/loop_check.h"

#include "platform/ascii.h"
#include "script/command.h"

namespace script {
namespace {

// The value of an expression made of constants only.
bool ConstantValue(CExpression* e, float& value) {
  if (!e) return false;
  for (const TExprOperation& op : e->operations) {
    if (op.kind == TExprOperation::kCall) return false;
    for (int i = 0; i < op.operandCount; ++i)
      if (op.operands[i].kind != TExprOperand::kConstant && op.operands[i].kind != TExprOperand::kResult) return false;
  }
  value = e->Evaluate();
  return true;
}

bool CallsFunction(const CExpression* e) {
  if (!e) return true;
  for (const TExprOperation& op : e->operations)
    if (op.kind == TExprOperation::kCall) return true;
  return false;
}

// Commands after which the thread may wait (a called function's wait suspends the
// caller) or be gone (killed, its task cleared, its object destroyed or released).
bool MayWaitOrEnd(const TScriptCommand* command) {
  if (!command) return true;
  std::string name = ascii::Lower(command->name);
  for (const char* n : {"callfunction", "killthread", "frame.startscene", "frame.stopscene", "scene.clearobjects",
                        "gui.loadfromfile", "sui.loadfromfile"})
    if (name == n) return true;
  return name.ends_with(".destroy") || name.starts_with("scene.release");
}

// Where an instruction may go on other than the next one (instruction indexes); -1: none.
void JumpTargets(const TScriptInstruction& ins, int out[2]) {
  out[0] = out[1] = -1;
  switch (ins.kind) {
    case kStmtIf: case kStmtWhile: out[0] = ins.slots[1].integer; break;
    case kStmtElseIf: out[0] = ins.slots[1].integer; out[1] = ins.slots[2].integer + 1; break;
    case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak: out[0] = ins.slots[0].integer; break;
    case kStmtEnd:
      if (ins.slots[0].kind == TScriptArg::kInteger) out[0] = ins.slots[0].integer;
      break;
    default: break;
  }
}

struct Body {
  bool leaves = false;     // a way out, a wait of a step or more, or a call that may end it
  bool zeroWait = false;   // waits of less than a step
  bool onlyWaits = true;   // nothing but such waits and labels
};

// Instructions [first, last] of code, a loop that runs from head to tail and back.
Body Look(const std::vector<TScriptInstruction>& code, int first, int last, int head, int tail) {
  Body b;
  for (int i = first; i <= last && !b.leaves; ++i) {
    const TScriptInstruction& ins = code[i];
    if (ins.kind == kStmtWait) {
      float v = 0;
      if (!ConstantValue(ins.slots[0].expression, v) || v >= 1.0f) b.leaves = true;
      b.zeroWait = true;
      continue;
    }
    if (ins.kind == kStmtLabel) continue;
    b.onlyWaits = false;
    if (ins.kind == kStmtReturn || (ins.kind == kStmtCall && MayWaitOrEnd(ins.command))) b.leaves = true;
    int to[2];
    JumpTargets(ins, to);
    for (int t : to)
      if (t >= 0 && (t < head || t > tail)) b.leaves = true;
  }
  return b;
}

std::string Warning(const Body& b, bool frozen) {
  std::string w = frozen ? "nothing in this loop can change its condition, so once it holds the loop never ends"
                         : "this loop never ends";
  w += b.zeroWait ? " and its only waits are wait(0), which goes on at once"
                  : " and never waits";
  return w + ": the game stays inside this logic step for good (wait(1) goes on at the next step)";
}

}  // namespace

std::vector<EndlessLoop> FindEndlessLoops(const TScriptFunction& function) {
  const std::vector<TScriptInstruction>& code = function.instructions;
  const int n = static_cast<int>(code.size());
  std::vector<EndlessLoop> found;
  for (int i = 0; i < n; ++i) {
    const TScriptInstruction& ins = code[i];
    if (ins.kind == kStmtWhile) {
      int end = ins.slots[1].integer - 1;
      if (end <= i || end >= n || code[end].kind != kStmtEnd || code[end].slots[0].kind != TScriptArg::kInteger ||
          code[end].slots[0].integer != i)
        continue;
      float v = 0;
      bool constant = ConstantValue(ins.slots[1].expression, v);
      if (constant && v == 0.0f) continue;
      Body b = Look(code, i + 1, end - 1, i, end);
      bool frozen = !constant && b.onlyWaits && !CallsFunction(ins.slots[1].expression);
      if (!b.leaves && (constant || frozen)) found.push_back({i, Warning(b, frozen)});
    } else if (ins.kind == kStmtGoto) {
      int label = ins.slots[0].integer;
      if (label < 0 || label > i) continue;
      Body b = Look(code, label, i - 1, label, i);
      if (!b.leaves) found.push_back({i, Warning(b, false)});
    }
  }
  return found;
}

}  // namespace script
