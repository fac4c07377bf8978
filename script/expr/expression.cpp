/*
 * Evaluates compiled expressions in two ways. Prepare turns each operation into a step whose
 * function is a template specialised on the operator and on where each operand comes from. An
 * operation that cannot be specialised runs through a generic step that interprets it. Each step
 * calls the next one, and a final Stop step ends the chain. Evaluate and EvaluateGeneric both
 * flatten the context into a state, leave each result in its slot and return slot 0. The constants
 * that fast steps read live in extra slots that Prepare appends after the result slots.
 */
#include "script/expr/expression.h"
#include <algorithm>
#include <utility>
#include "script/expr/report_error.h"
#include "script/expr/inputs.h"
#include "script/expr/operator_math.h"

namespace {

// An index past the table and a local holding text (type other than 0) both read 0.
float Local(const TExprEvalState& st, std::uint32_t i) {
  return i < st.localCount && st.locals[i].type == 0 ? st.locals[i].number : 0.0f;
}

float Task(const TExprEvalState& st, std::uint32_t i) {
  return i < st.taskVarCount ? st.taskVars[i] : 0.0f;
}

// Unlike locals, an index past the table reads kNoInputValue, while a text entry still reads 0.
float Input(const TExprEvalState& st, std::uint32_t i) {
  if (i >= st.inputCount) return expr::kNoInputValue;
  return st.inputs[i].type == 0 ? st.inputs[i].number : 0.0f;
}

// When the context hands in no inputs, the 32-entry global table stands in. Empty locals or task
// variables are used as they are, so every read from them gives 0. The state keeps slots.data(),
// so slots must not be resized while the state is in use.
TExprEvalState MakeState(std::vector<float>& slots, const std::vector<TExprOperation>& ops,
                         const TExprContext& c) {
  std::span<const TScriptValue> inputs = c.inputs.empty() ? expr::globalInputs : c.inputs;
  return {slots.data(),
          ops.data(),
          c.locals.data(),
          inputs.data(),
          c.taskVars.data(),
          static_cast<std::uint32_t>(c.locals.size()),
          static_cast<std::uint32_t>(inputs.size()),
          static_cast<std::uint32_t>(c.taskVars.size())};
}

// Reads one operand for the generic path. Result slots are read without a bounds check. Engine
// variables go through ReadVariable, which reports an error and gives -9999 when nothing backs
// them.
float ReadOperand(const TExprOperand& o, const TExprEvalState& c) {
  switch (o.kind) {
    case TExprOperand::kConstant: return o.number;
    case TExprOperand::kResult: return c.slots[o.index];
    case TExprOperand::kEngine: return expr::ReadVariable(*o.binding);
    case TExprOperand::kLocal: return Local(c, o.index);
    case TExprOperand::kInput: return Input(c, o.index);
    case TExprOperand::kTask: return Task(c, o.index);
    default: return 0.0f;
  }
}

// A prefix operator has one operand, so b is 0, and an operator without a function gives 0. A call
// reads all its operands into a fixed array of kMaxOperands floats before it checks for the
// function.
float RunOperation(const TExprOperation& op, const TExprEvalState& c) {
  switch (op.kind) {
    case TExprOperation::kCopy:
      return ReadOperand(op.operands[0], c);
    case TExprOperation::kOperator: {
      float a = ReadOperand(op.operands[0], c);
      float b = op.operandCount > 1 ? ReadOperand(op.operands[1], c) : 0.0f;
      return op.oper->function ? op.oper->function(a, b) : 0.0f;
    }
    case TExprOperation::kCall: {
      float args[TExprOperation::kMaxOperands];
      for (int i = 0; i < op.operandCount; ++i) args[i] = ReadOperand(op.operands[i], c);
      if (!op.function->function) {
        expr::ReportError("Error: function cant calculate:" + op.function->name);
        return 0.0f;
      }
      return op.function->function(args, op.operandCount);
    }
    default:
      return 0.0f;
  }
}

// Operand sources a step can read without going through the generic path.
enum class Src { kSlot, kLocal, kTask, kDirect, kGetter, kInput };

// Only the branch for K is compiled in, so a step reads its operand without any switch at run
// time. A getter binding whose getter is missing falls back to ReadVariable, which reports the
// error.
template <Src K>
inline float Fetch(TExprStep::Source s, const TExprEvalState& st) {
  if constexpr (K == Src::kSlot) return st.slots[s.index];
  if constexpr (K == Src::kLocal) return Local(st, s.index);
  if constexpr (K == Src::kTask) return Task(st, s.index);
  if constexpr (K == Src::kDirect) return *s.value;
  if constexpr (K == Src::kGetter)
    return s.binding->getter ? s.binding->getter() : expr::ReadVariable(*s.binding);
  if constexpr (K == Src::kInput) return Input(st, s.index);
}

// Each step hands over to the next one by a call in tail position.
inline void Next(const TExprStep* s, const TExprEvalState& st) { s[1].run(s + 1, st); }

// Fetching a into a local before b keeps the getter calls in operand order. Written as F(Fetch,
// Fetch), the order of the two calls would be unspecified.
template <ExprOperatorPtr F, Src A, Src B>
void Binary(const TExprStep* s, const TExprEvalState& st) {
  float a = Fetch<A>(s->a, st);  // getters run in operand order
  float b = Fetch<B>(s->b, st);
  st.slots[s->dst] = F(a, b);
  Next(s, st);
}

template <ExprOperatorPtr F, Src A>
void Unary(const TExprStep* s, const TExprEvalState& st) {
  st.slots[s->dst] = F(Fetch<A>(s->a, st), 0.0f);
  Next(s, st);
}

template <Src A>
void Copy(const TExprStep* s, const TExprEvalState& st) {
  st.slots[s->dst] = Fetch<A>(s->a, st);
  Next(s, st);
}

void Generic(const TExprStep* s, const TExprEvalState& st) {
  st.slots[s->dst] = RunOperation(st.operations[s->operation], st);
  Next(s, st);
}

// Returns without calling onward, which unwinds the chain. Prepare appends this step last, so Next
// never runs past the end of steps.
void Stop(const TExprStep*, const TExprEvalState&) {}

// The number of Src values. The tables below are indexed by Src, so the enum and this count must
// agree.
constexpr int kSources = 6;

template <ExprOperatorPtr F, std::size_t... I>
constexpr std::array<ExprStepFn, sizeof...(I)> BinaryTable(std::index_sequence<I...>) {
  // Entry a * kSources + b is Binary specialised on source a for the first operand and source b
  // for the second. For example, index 7 gives 7 / 6 = 1 and 7 % 6 = 1, so both operands are
  // Src::kLocal.
  return {&Binary<F, Src(I / kSources), Src(I % kSources)>...};
}

template <ExprOperatorPtr F, std::size_t... I>
constexpr std::array<ExprStepFn, sizeof...(I)> UnaryTable(std::index_sequence<I...>) {
  return {&Unary<F, Src(I)>...};
}

template <ExprOperatorPtr F>
constexpr auto kBinary = BinaryTable<F>(std::make_index_sequence<kSources * kSources>{});
template <ExprOperatorPtr F>
constexpr auto kUnary = UnaryTable<F>(std::make_index_sequence<kSources>{});
template <std::size_t... I>
constexpr std::array<ExprStepFn, sizeof...(I)> CopyTable(std::index_sequence<I...>) {
  return {&Copy<Src(I)>...};
}
constexpr auto kCopy = CopyTable(std::make_index_sequence<kSources>{});

template <ExprOperatorPtr... Fs>
ExprStepFn PickBinary(ExprOperatorPtr f, int a, int b) {
  ExprStepFn step = nullptr;
  (void)((f == Fs && (step = kBinary<Fs>[a * kSources + b], true)) || ...);
  return step;
}

template <ExprOperatorPtr... Fs>
ExprStepFn PickUnary(ExprOperatorPtr f, int a) {
  ExprStepFn step = nullptr;
  (void)((f == Fs && (step = kUnary<Fs>[a], true)) || ...);
  return step;
}

using namespace expr::op;

// Picks where a step reads an operand from; constants get a slot of their own.
// Returns -1 for operands only the generic step reads (undefined engine variables).
int PlaceOperand(const TExprOperand& o, std::vector<float>& slots, TExprStep::Source& src) {
  switch (o.kind) {
    // An invalid operand gets a slot of its own holding 0, so it reads the same 0 that the generic
    // path gives by default.
    case TExprOperand::kInvalid:
    case TExprOperand::kConstant:
      // The index is taken before push_back, so it names the new slot, which comes after the
      // result slots reserved by Prepare.
      src.index = static_cast<std::uint32_t>(slots.size());
      slots.push_back(o.kind == TExprOperand::kConstant ? o.number : 0.0f);
      return static_cast<int>(Src::kSlot);
    case TExprOperand::kResult:
      src.index = static_cast<std::uint32_t>(o.index);
      return static_cast<int>(Src::kSlot);
    case TExprOperand::kLocal:
      src.index = static_cast<std::uint32_t>(o.index);
      return static_cast<int>(Src::kLocal);
    case TExprOperand::kTask:
      src.index = static_cast<std::uint32_t>(o.index);
      return static_cast<int>(Src::kTask);
    case TExprOperand::kInput:
      src.index = static_cast<std::uint32_t>(o.index);
      return static_cast<int>(Src::kInput);
    case TExprOperand::kEngine:
      // Access 1 and 2 are TVarBinding::kDirect and kFunctions. A direct binding is read through
      // its float pointer and a function binding through its getter.
      if (o.binding->access == 1) {
        src.value = o.binding->value;
        return static_cast<int>(Src::kDirect);
      }
      if (o.binding->access == 2) {
        src.binding = o.binding;
        return static_cast<int>(Src::kGetter);
      }
      // An undefined binding gives -1, so FastStep refuses the operation and Generic runs it,
      // reporting the error on every evaluation.
      return -1;
    default:
      return -1;
  }
}

ExprStepFn FastStep(const TExprOperation& op, int a, int b) {
  // An operand that only the generic path can read sends the whole operation there. The check on b
  // applies only when a second operand exists.
  if (a < 0 || (op.operandCount > 1 && b < 0)) return nullptr;
  // A copy reads only its first source, so kCopy is indexed by a alone.
  if (op.kind == TExprOperation::kCopy) return kCopy[a];
  if (op.kind != TExprOperation::kOperator) return nullptr;
  ExprOperatorPtr f = op.oper->function;
  // Only the operator functions listed here get fast steps; any other function pointer yields
  // null.
  if (op.operandCount == 1)
    return PickUnary<Not, Neg, Abs, Sin, Cos, Tan, Sqrt>(f, a);
  return PickBinary<Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge, And, Or>(f, a, b);
}

}  // namespace

void CExpression::Prepare() {
  steps.clear();
  // Reserves one result slot per operation, and at least one because Evaluate returns slot 0.
  // assign also drops the constant slots left by an earlier Prepare, so a repeated Prepare does
  // not pile up constants.
  slots.assign(std::max<std::size_t>(operations.size(), 1), 0.0f);
  for (std::size_t k = 0; k < operations.size(); ++k) {
    const TExprOperation& op = operations[k];
    TExprStep step;
    step.dst = static_cast<std::uint32_t>(op.resultSlot);
    step.operation = static_cast<std::uint32_t>(k);
    // Calls never get a fast step. RunOperation reads their operands, so step.a and step.b stay
    // unset.
    if (op.kind != TExprOperation::kCall) {
      int a = PlaceOperand(op.operands[0], slots, step.a);
      // Without a second operand b is 0, a valid source index, so the check on b in FastStep
      // passes.
      int b = op.operandCount > 1 ? PlaceOperand(op.operands[1], slots, step.b) : 0;
      step.run = FastStep(op, a, b);
    }
    // Anything FastStep could not specialise, calls included, is run by RunOperation through the
    // operation's index.
    if (!step.run) step.run = Generic;
    steps.push_back(step);
  }
  // The trailing Stop step ends the chain that Next follows.
  TExprStep stop;
  stop.run = Stop;
  steps.push_back(stop);
}

// steps is empty only before the first Prepare, and slot 0 then reads its initial 0. The whole
// chain runs inside the one call to steps[0].run.
float CExpression::Evaluate(const TExprContext& context) {
  if (!steps.empty()) {
    const TExprEvalState state = MakeState(slots, operations, context);
    steps[0].run(steps.data(), state);
  }
  return slots[0];
}

float CExpression::EvaluateGeneric(const TExprContext& context) {
  const TExprEvalState state = MakeState(slots, operations, context);
  // Operands are read straight from the operations, so the constant slots that Prepare added are
  // not used here. Results still land in the slots given by resultSlot.
  for (const TExprOperation& op : operations) slots[op.resultSlot] = RunOperation(op, state);
  return slots[0];
}
