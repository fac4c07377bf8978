// A compiled script: functions of instructions whose operands and jumps are resolved
// when the file is loaded, so running it needs no lookup by name.
#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "script/code.h"
#include "script/expr/expression.h"
#include "script/expr/variables.h"

struct TScriptCommand;
struct TScriptFunction;

// One argument slot: a command argument, or an operand of another statement.
struct TScriptArg {
  enum Kind {
    kNone = 0, kInteger, kNumber, kEngineVar, kLocal, kExpression, kText, kLocalText,
    kInput, kTaskVar
  };
  std::string text;
  int kind = kNone;
  int integer = 0;                       // integer, variable index or jump target
  float number = 0.0f;
  const TVarBinding* binding = nullptr;  // kEngineVar
  CExpression* expression = nullptr;     // kExpression: lives in the script's storage
  const TScriptNode* tree = nullptr;     // command argument: its runnable form (see code.h)
};

enum StatementKind {
  kStmtAssign = 1, kStmtWait, kStmtCall, kStmtIf, kStmtElse, kStmtElseIf, kStmtWhile,
  kStmtEnd, kStmtGoto, kStmtContinue, kStmtBreak, kStmtLabel, kStmtReturn
};

constexpr int kMaxCommandArgs = 32;

// Slot use by statement: assignment 0 = target, 1 = value; wait 0 = duration; if, elseif,
// while 1 = condition and false target (integer), if/elseif 2 = chain end (integer);
// else, goto, continue, break, end-of-while 0 = jump target (integer, kind kInteger).
struct TScriptInstruction {
  TScriptFunction* function = nullptr;
  int kind = 0;
  std::vector<TScriptArg> slots;  // at least 3; a command call has one per argument
  int argCount = 0;
  TScriptCommand* command = nullptr;
  int line = 0;  // line of the file it was compiled from, counting from 1 (0: not from a file)
};

struct TScriptFunction {
  TScriptFunction() = default;
  // code points into itself and into instructions: moving keeps them, copying would not.
  TScriptFunction(TScriptFunction&&) = default;
  TScriptFunction& operator=(TScriptFunction&&) = default;
  TScriptFunction(const TScriptFunction&) = delete;
  TScriptFunction& operator=(const TScriptFunction&) = delete;

  std::string name;
  std::vector<TScriptInstruction> instructions;
  std::vector<std::string> localNames;  // lower case; index = local variable number
  // Per local: its entry among a runner's text locals, or -1 for a local that only ever
  // holds numbers (empty when no local holds text). Filled with code.
  std::vector<int> textSlots;
  int textLocalCount = 0;
  std::vector<TScriptOp> code;  // runnable form: one op per instruction, then one that returns
  std::deque<TScriptNode> nodes;  // the expression trees of code
};

enum EventIndex { kOnStart = 0, kOnCommand, kOnHit, kOnMove, kOnDestroy, kOnCollide, kEventCount };

struct TScript {
  std::string name;  // caption of load error reports; set by the owner
  std::string file;  // the file it was loaded from, as the game names it ("$\\dir\\x.script")
  // Reserved before compiling: instructions, events and runners point into it.
  std::vector<TScriptFunction> functions;
  std::vector<std::string> taskVariableNames;  // lower case
  std::array<TScriptFunction*, kEventCount> events{};
  std::deque<CExpression> expressions;  // stable: instructions point into it
  std::string loadError;  // text of the load error report; empty when it loaded cleanly

  // First function of that name, any letter case; nullptr if none.
  TScriptFunction* FindFunction(std::string_view functionName);
};
