#include "script/expr/expression.h"
#include <algorithm>
#include <utility>
#include "script/expr/error_sink.h"
#include "script/expr/inputs.h"
#include "script/expr/operator_math.h"

namespace {

float Local(const TExprContext& c, std::uint32_t i) {
  return i < c.locals.size() && c.locals[i].type == 0 ? c.locals[i].number : 0.0f;
}

float Task(const TExprContext& c, std::uint32_t i) {
  return i < c.taskVars.size() ? c.taskVars[i] : 0.0f;
}

float Input(const TExprContext& c, std::uint32_t i) {
  std::span<const TScriptValue> table = c.inputs.empty() ? expr::globalInputs : c.inputs;
  if (i >= table.size()) return expr::kNoInputValue;
  return table[i].type == 0 ? table[i].number : 0.0f;
}

float ReadOperand(const TExprOperand& o, const float* slots, const TExprContext& c) {
  switch (o.kind) {
    case TExprOperand::kConstant: return o.number;
    case TExprOperand::kResult: return slots[o.index];
    case TExprOperand::kEngine: return expr::ReadVariable(*o.binding);
    case TExprOperand::kLocal: return Local(c, o.index);
    case TExprOperand::kInput: return Input(c, o.index);
    case TExprOperand::kTask: return Task(c, o.index);
    default: return 0.0f;
  }
}

float RunOperation(const TExprOperation& op, const float* slots, const TExprContext& c) {
  switch (op.kind) {
    case TExprOperation::kCopy:
      return ReadOperand(op.operands[0], slots, c);
    case TExprOperation::kOperator: {
      float a = ReadOperand(op.operands[0], slots, c);
      float b = op.operandCount > 1 ? ReadOperand(op.operands[1], slots, c) : 0.0f;
      return op.oper->function ? op.oper->function(a, b) : 0.0f;
    }
    case TExprOperation::kCall: {
      float args[TExprOperation::kMaxOperands];
      for (int i = 0; i < op.operandCount; ++i) args[i] = ReadOperand(op.operands[i], slots, c);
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
enum class Src { kSlot, kLocal, kTask, kDirect };

template <Src K>
inline float Fetch(TExprStep::Source s, const TExprEvalState& st) {
  if constexpr (K == Src::kSlot) return st.slots[s.index];
  if constexpr (K == Src::kLocal) return Local(*st.context, s.index);
  if constexpr (K == Src::kTask) return Task(*st.context, s.index);
  if constexpr (K == Src::kDirect) return *s.value;
}

template <ExprOperatorPtr F, Src A, Src B>
void Binary(const TExprStep& s, const TExprEvalState& st) {
  st.slots[s.dst] = F(Fetch<A>(s.a, st), Fetch<B>(s.b, st));
}

template <ExprOperatorPtr F, Src A>
void Unary(const TExprStep& s, const TExprEvalState& st) {
  st.slots[s.dst] = F(Fetch<A>(s.a, st), 0.0f);
}

template <Src A>
void Copy(const TExprStep& s, const TExprEvalState& st) {
  st.slots[s.dst] = Fetch<A>(s.a, st);
}

void Generic(const TExprStep& s, const TExprEvalState& st) {
  st.slots[s.dst] = RunOperation(st.operations[s.operation], st.slots, *st.context);
}

constexpr int kSources = 4;

template <ExprOperatorPtr F, std::size_t... I>
constexpr std::array<ExprStepFn, sizeof...(I)> BinaryTable(std::index_sequence<I...>) {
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
constexpr std::array<ExprStepFn, kSources> kCopy = {&Copy<Src::kSlot>, &Copy<Src::kLocal>,
                                                    &Copy<Src::kTask>, &Copy<Src::kDirect>};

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
// Returns -1 for operands only the generic step reads (inputs, getters ...).
int PlaceOperand(const TExprOperand& o, std::vector<float>& slots, TExprStep::Source& src) {
  switch (o.kind) {
    case TExprOperand::kInvalid:
    case TExprOperand::kConstant:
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
    case TExprOperand::kEngine:
      if (o.binding->access != 1) return -1;
      src.value = o.binding->value;
      return static_cast<int>(Src::kDirect);
    default:
      return -1;
  }
}

ExprStepFn FastStep(const TExprOperation& op, int a, int b) {
  if (a < 0 || (op.operandCount > 1 && b < 0)) return nullptr;
  if (op.kind == TExprOperation::kCopy) return kCopy[a];
  if (op.kind != TExprOperation::kOperator) return nullptr;
  ExprOperatorPtr f = op.oper->function;
  if (op.operandCount == 1)
    return PickUnary<Not, Neg, Abs, Sin, Cos, Tan, Sqrt>(f, a);
  return PickBinary<Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge, And, Or>(f, a, b);
}

}  // namespace

void CExpression::Prepare() {
  steps.clear();
  slots.assign(std::max<std::size_t>(operations.size(), 1), 0.0f);
  for (std::size_t k = 0; k < operations.size(); ++k) {
    const TExprOperation& op = operations[k];
    TExprStep step;
    step.dst = static_cast<std::uint32_t>(op.resultSlot);
    step.operation = static_cast<std::uint32_t>(k);
    if (op.kind != TExprOperation::kCall) {
      int a = PlaceOperand(op.operands[0], slots, step.a);
      int b = op.operandCount > 1 ? PlaceOperand(op.operands[1], slots, step.b) : 0;
      step.run = FastStep(op, a, b);
    }
    if (!step.run) step.run = Generic;
    steps.push_back(step);
  }
}

float CExpression::Evaluate(const TExprContext& context) {
  const TExprEvalState state{slots.data(), operations.data(), &context};
  for (const TExprStep& step : steps) step.run(step, state);
  return slots[0];
}

float CExpression::EvaluateGeneric(const TExprContext& context) {
  for (const TExprOperation& op : operations)
    slots[op.resultSlot] = RunOperation(op, slots.data(), context);
  return slots[0];
}
