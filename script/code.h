// The runnable form of a script function: one op per instruction plus a closing op,
// with operands and jump targets resolved when the script is loaded. The executor runs
// the op where the runner resumes; each op runs the one after it until an op leaves (a
// wait, a command call, a return). The common statement shapes (an assignment or
// condition whose last operation is a plain operator) get ops of their own, so a loop
// statement costs one jump and no expression set-up.
#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "script/expr/expression.h"
#include "script/expr/value.h"

struct TScriptOp;
struct TScriptNode;
struct TScriptFrame;
struct TScriptInstruction;
struct TScriptFunction;

// Returns the next op to run, or nullptr after noting in the frame why it leaves.
using ScriptOpFn = const TScriptOp* (*)(const TScriptOp& op, TScriptFrame& frame);
// Computes the value of an expression node (and of the nodes below it).
using ScriptNodeFn = float (*)(const TScriptNode& node, const TScriptFrame& frame);

// Where an op or node reads an operand (or an assignment writes).
union TScriptSource {
  std::uint32_t index;  // local, task variable or input
  float constant;
  float* direct;        // engine float
  const TVarBinding* binding;  // engine variable with getter
  const TScriptNode* node;     // the operation computing it
  const TExprOperand* operand; // read the general way
};

// One operation of an expression as a tree node: it computes its operand nodes, then
// reads its other operands, in the order the operation list would.
struct TScriptNode {
  using Source = TScriptSource;
  ScriptNodeFn run = nullptr;
  Source a{}, b{};
  const TExprOperation* operation = nullptr;  // nodes that run the operation the general way
  std::array<const TScriptNode*, TExprOperation::kMaxOperands> operandNodes{};  // ditto
};

struct TScriptOp {
  using Source = TScriptSource;
  ScriptOpFn run = nullptr;
  Source a{}, b{};
  Source c{};       // fused shapes: the operand of the outer operation
  Source dst{};     // the variable an assignment writes
  int self = 0;     // own index = the instruction's index
  // Ops of the same function, which never moves once built.
  const TScriptOp* next = nullptr;      // the op that follows (ops that do nothing skipped)
  const TScriptOp* target = nullptr;    // jump / false target
  const TScriptOp* chainEnd = nullptr;  // elseif: where a branch that ran to its end goes on
  // Ops that leave (wait, command call): where the runner goes on, through plain jumps
  // already taken; resumeJumped: one was taken (the jump flag is set).
  const TScriptOp* resume = nullptr;
  bool resumeJumped = false;
  // Whether next, target and chainEnd run in place (see Go in code.cpp).
  bool nextInPlace = false, targetInPlace = false, chainEndInPlace = false;
  int waitSteps = 0;  // wait with a constant duration
  bool keepJumped = false, setJumped = false;  // conditions: the flag on entry
  const TScriptNode* tree = nullptr;  // the expression, when the op evaluates it whole
  const TScriptInstruction* instruction = nullptr;
};

// What ops read and write while one runner runs; set up each time a runner resumes.
struct TScriptFrame {
  enum Exit { kWait, kCall, kReturn };
  float* locals = nullptr;           // the runner's numbers
  TScriptValue* texts = nullptr;     // its text locals
  const TScriptValue* inputs = nullptr;
  float* taskVars = nullptr;
  std::uint32_t localCount = 0, inputCount = 0, taskVarCount = 0;
  bool jumped = false;
  int exit = kReturn;
  int waitSteps = 0;
  const TScriptOp* exitOp = nullptr;  // the op that left
  const TScriptOp* resume = nullptr;  // where the runner goes on
};

namespace script {

// Builds function.code (and its expression trees, and which locals hold text) from its
// instructions, whose jump fields are filled or disarmed.
void LowerFunction(TScriptFunction& function);
// The tree of a compiled expression; nodes are appended to `nodes`, which must keep them
// in place (a deque). localCount: the locals of the function the expression belongs to.
const TScriptNode* BuildTree(const CExpression& expression, std::deque<TScriptNode>& nodes,
                             std::size_t localCount);

}  // namespace script
