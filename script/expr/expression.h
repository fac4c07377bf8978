// CExpression: a compiled expression, a short list of operations in execution order
// (constant parts already folded), evaluated as 32-bit floats.
//
// Two forms live side by side. `operations` is the canonical compiled form, kept for
// inspection and for the rare operations the fast path does not cover. `steps` is what
// Evaluate runs: one call per operation, operands fetched by slot index or pointer, no
// lookups by name and no allocation.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "script/expr/functions.h"
#include "script/expr/operators.h"
#include "script/expr/value.h"
#include "script/expr/variables.h"

struct TExprOperand {
  enum Kind { kInvalid = 0, kConstant, kResult, kEngine, kLocal, kInput, kTask };
  int kind = kInvalid;
  float number = 0.0f;                  // kConstant
  int index = 0;                        // kResult: slot; kLocal, kInput, kTask: index
  const TVarBinding* binding = nullptr;  // kEngine
};

struct TExprOperation {
  enum Kind { kCopy = 1, kOperator = 2, kCall = 3 };
  static constexpr int kMaxOperands = 8;
  int kind = kCopy;
  const TExprOperator* oper = nullptr;    // kOperator
  const TExprFunction* function = nullptr;  // kCall
  std::array<TExprOperand, kMaxOperands> operands{};
  int operandCount = 0;
  int resultSlot = 0;
};

// What an evaluation reads its variables from. Empty inputs: the global input table.
// Empty taskVars: task variables read 0. Indices beyond a table read 0 (locals, task
// variables) or the no-value marker (inputs).
struct TExprContext {
  std::span<const TScriptValue> locals;
  std::span<const TScriptValue> inputs;
  std::span<const float> taskVars;
};

struct TExprStep;
// The context flattened for the steps.
struct TExprEvalState {
  float* slots;
  const TExprOperation* operations;
  const TScriptValue* locals;
  const TScriptValue* inputs;
  const float* taskVars;
  std::uint32_t localCount, inputCount, taskVarCount;
};
// A step does its work and then runs the next step itself (the last one returns), so
// the chain compiles to jumps rather than a dispatch loop.
using ExprStepFn = void (*)(const TExprStep* step, const TExprEvalState& state);

// One operation in runnable form. Operand sources are picked when the step is built:
// a slot (results and constants share the slot array), a local, an input, a task
// variable, a direct engine float or an engine getter. Function calls, operators added
// at run time and undefined engine variables run through the generic step.
struct TExprStep {
  union Source {
    std::uint32_t index;
    const float* value;
    const TVarBinding* binding;
  };
  ExprStepFn run = nullptr;
  Source a{}, b{};
  std::uint32_t dst = 0;        // result slot
  std::uint32_t operation = 0;  // index into operations, for the generic step
};

class CExpression {
 public:
  static constexpr int kMaxOperations = 128;

  float Evaluate(const TExprContext& context = {});
  float Evaluate(std::span<const TScriptValue> locals, std::span<const TScriptValue> inputs = {},
                 std::span<const float> taskVars = {}) {
    return Evaluate(TExprContext{locals, inputs, taskVars});
  }
  // Evaluate for a caller that keeps the variable tables in state across many
  // evaluations (the script runtime); sets the slots and operations of state.
  float Run(TExprEvalState& state) {
    state.slots = slots.data();
    state.operations = operations.data();
    steps[0].run(steps.data(), state);
    return slots[0];
  }
  // Runs `operations` one by one without the fast steps; same results, for tests.
  float EvaluateGeneric(const TExprContext& context = {});

  // Builds `steps` and the slot array from `operations`; the compiler calls it last.
  void Prepare();

  std::string text;  // the trimmed source
  std::vector<TExprOperation> operations;
  std::vector<TExprStep> steps;  // ends with a step that stops
  std::vector<float> slots = std::vector<float>(1, 0.0f);  // results, then constants
};
