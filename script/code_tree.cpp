// Expression trees for the runtime: the same operations as the compiled list, but each
// node returns its value to the node that needs it, so nothing goes through the result
// slots and the common operators on locals and constants cost one call.
#include <array>
#include <utility>

#include "script/code.h"
#include "script/code_read.h"
#include "script/expr/report_error.h"
#include "script/expr/operator_math.h"

namespace {

// Where a node's operand comes from: a local, a constant, another node, or anything else
// read the general way.
enum class In { kLocal, kConst, kNode, kOther };
// Counts the In kinds. The tables below index a binary operator's functions as a * kIns + b, so
// this count must match the enum's member count and order.
constexpr int kIns = 4;

// Reads an operand the general way, checking each index against the frame's counts. A local or
// task variable out of range gives 0, and an input out of range gives expr::kNoInputValue. A local
// or input whose value is not a number (type other than 0) gives 0. Any other kind, such as a
// result slot, falls to the default case and gives 0.
float ReadOperand(const TExprOperand& o, const TScriptFrame& f) {
  switch (o.kind) {
    case TExprOperand::kConstant: return o.number;
    case TExprOperand::kEngine: return expr::ReadVariable(*o.binding);
    case TExprOperand::kLocal: {
      if (o.index < 0 || static_cast<std::uint32_t>(o.index) >= f.expr.localCount) return 0.0f;
      const TScriptValue& v = f.expr.locals[o.index];
      return v.type == 0 ? v.number : 0.0f;
    }
    case TExprOperand::kInput: {
      if (o.index < 0 || static_cast<std::uint32_t>(o.index) >= f.expr.inputCount) return expr::kNoInputValue;
      const TScriptValue& v = f.expr.inputs[o.index];
      return v.type == 0 ? v.number : 0.0f;
    }
    case TExprOperand::kTask:
      return o.index >= 0 && static_cast<std::uint32_t>(o.index) < f.taskVarCount ? f.taskVars[o.index] : 0.0f;
    default:
      return 0.0f;
  }
}

// The node-side counterpart of Fetch. Locals go through Fetch with no range check, because place
// in BuildTree marks a local as In::kLocal only when its index is below the function's local
// count. Every other operand goes through ReadOperand.
template <In K>
inline float Read(TScriptSource s, const TScriptFrame& f) {
  if constexpr (K == In::kLocal) return script::Fetch<script::Src::kLocal>(s, f);
  if constexpr (K == In::kConst) return s.constant;
  if constexpr (K == In::kNode) return s.node->run(*s.node, f);
  if constexpr (K == In::kOther) return ReadOperand(*s.operand, f);
}

// Operand nodes first (left, then right), then the plain operands: the order in which
// the operation list computes the operands and then reads them.
template <ExprOperatorPtr F, In A, In B>
float Binary(const TScriptNode& n, const TScriptFrame& f) {
  float a = 0.0f, b = 0.0f;
  // With A = kLocal and B = kNode, the right node runs first and the local is read only after it
  // returns, as the operation list would do.
  if constexpr (A == In::kNode) a = Read<A>(n.a, f);
  if constexpr (B == In::kNode) b = Read<B>(n.b, f);
  if constexpr (A != In::kNode) a = Read<A>(n.a, f);
  if constexpr (B != In::kNode) b = Read<B>(n.b, f);
  return F(a, b);
}

template <ExprOperatorPtr F, In A>
float Unary(const TScriptNode& n, const TScriptFrame& f) {
  // A unary operator gets 0 as its second argument, the same value Generic passes to a one-operand
  // operator.
  return F(Read<A>(n.a, f), 0.0f);
}

template <In A>
float Copy(const TScriptNode& n, const TScriptFrame& f) {
  return Read<A>(n.a, f);
}

// Runs any operation the way the list does: operand nodes first in operand order, then the other
// operands through ReadOperand, then the copy, operator or call. A result operand whose slot had
// no node has no operand node, so ReadOperand reads it and gives 0.
float Generic(const TScriptNode& n, const TScriptFrame& f) {
  const TExprOperation& op = *n.operation;
  float v[TExprOperation::kMaxOperands] = {};
  for (int i = 0; i < op.operandCount; ++i)
    if (n.operandNodes[i]) v[i] = n.operandNodes[i]->run(*n.operandNodes[i], f);
  for (int i = 0; i < op.operandCount; ++i)
    if (!n.operandNodes[i]) v[i] = ReadOperand(op.operands[i], f);
  switch (op.kind) {
    case TExprOperation::kCopy:
      return v[0];
    case TExprOperation::kOperator:
      // An operator without a function gives 0. The second argument is 0 when the operation has
      // only one operand.
      return op.oper->function ? op.oper->function(v[0], op.operandCount > 1 ? v[1] : 0.0f) : 0.0f;
    case TExprOperation::kCall:
      // A call whose function cannot compute reports the error each time the node runs, then gives
      // 0.
      if (!op.function->function) {
        expr::ReportError("Error: function cant calculate:" + op.function->name);
        return 0.0f;
      }
      return op.function->function(v, op.operandCount);
    default:
      return 0.0f;
  }
}

// The whole tree of an expression that compiled to no operations.
float Zero(const TScriptNode&, const TScriptFrame&) { return 0.0f; }

template <ExprOperatorPtr F, std::size_t... I>
constexpr auto BinaryTable(std::index_sequence<I...>) {
  return std::array<ScriptNodeFn, sizeof...(I)>{&Binary<F, In(I / kIns), In(I % kIns)>...};
}
template <ExprOperatorPtr F, std::size_t... I>
constexpr auto UnaryTable(std::index_sequence<I...>) {
  return std::array<ScriptNodeFn, sizeof...(I)>{&Unary<F, In(I)>...};
}
template <ExprOperatorPtr F>
constexpr auto kBinary = BinaryTable<F>(std::make_index_sequence<kIns * kIns>{});
template <ExprOperatorPtr F>
constexpr auto kUnary = UnaryTable<F>(std::make_index_sequence<kIns>{});
// Indexed by the In value that place returns, so its order must follow the enum.
constexpr ScriptNodeFn kCopy[kIns] = {&Copy<In::kLocal>, &Copy<In::kConst>, &Copy<In::kNode>, &Copy<In::kOther>};

template <ExprOperatorPtr... Fs>
ScriptNodeFn PickBinary(ExprOperatorPtr f, int a, int b) {
  ScriptNodeFn fn = nullptr;
  (void)((f == Fs && (fn = kBinary<Fs>[a * kIns + b], true)) || ...);
  return fn;
}
template <ExprOperatorPtr... Fs>
ScriptNodeFn PickUnary(ExprOperatorPtr f, int a) {
  ScriptNodeFn fn = nullptr;
  (void)((f == Fs && (fn = kUnary<Fs>[a], true)) || ...);
  return fn;
}

}  // namespace

namespace script {

// Makes one node per operation in list order, so every operand node exists before the node that
// uses it. bySlot maps each result slot to the latest node that wrote it: a later write to a slot
// replaces the earlier one for the operations after it. The last operation's node is the root.
const TScriptNode* BuildTree(const CExpression& expression, std::deque<TScriptNode>& nodes, std::size_t localCount) {
  using namespace expr::op;
  std::array<const TScriptNode*, CExpression::kMaxOperations> bySlot{};
  const TScriptNode* last = nullptr;
  for (const TExprOperation& op : expression.operations) {
    TScriptNode& node = nodes.emplace_back();
    node.operation = &op;
    // Fills a source and returns its In kind. An invalid operand becomes constant 0. A local
    // outside [0, localCount), or a result slot with no node yet, falls back to the operand
    // itself, which ReadOperand reads.
    auto place = [&](const TExprOperand& o, TScriptSource& s) {
      switch (o.kind) {
        case TExprOperand::kInvalid: s.constant = 0.0f; return In::kConst;
        case TExprOperand::kConstant: s.constant = o.number; return In::kConst;
        case TExprOperand::kLocal:
          if (o.index >= 0 && static_cast<std::size_t>(o.index) < localCount) {
            s.index = static_cast<std::uint32_t>(o.index);
            return In::kLocal;
          }
          break;
        case TExprOperand::kResult:
          if (o.index >= 0 && o.index < CExpression::kMaxOperations && bySlot[o.index]) {
            s.node = bySlot[o.index];
            return In::kNode;
          }
          break;
        default:
          break;
      }
      s.operand = &o;
      return In::kOther;
    };
    // Becomes false when any result operand names a slot with no node. Such an operation stays
    // Generic, which reads that operand as 0.
    bool resultsKnown = true;
    for (int i = 0; i < op.operandCount; ++i) {
      const TExprOperand& o = op.operands[i];
      if (o.kind != TExprOperand::kResult) continue;
      const TScriptNode* from =
          o.index >= 0 && o.index < CExpression::kMaxOperations ? bySlot[o.index] : nullptr;
      node.operandNodes[i] = from;
      resultsKnown = resultsKnown && from;
    }
    // Generic is the default. Specialised functions replace it only for copies and for one- or
    // two-operand operators that appear in the pick lists.
    node.run = &Generic;
    if (resultsKnown && op.kind == TExprOperation::kCopy && op.operandCount >= 1) {
      node.run = kCopy[int(place(op.operands[0], node.a))];
    } else if (resultsKnown && op.kind == TExprOperation::kOperator && op.oper) {
      ExprOperatorPtr fn = op.oper->function;
      ScriptNodeFn picked = nullptr;
      if (op.operandCount == 2) {
        int a = int(place(op.operands[0], node.a));
        int b = int(place(op.operands[1], node.b));
        // Only these operators have tables. Any other operator, or an operator with no operands or
        // more than two, keeps Generic.
        picked = PickBinary<Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge, And, Or>(fn, a, b);
      } else if (op.operandCount == 1) {
        picked = PickUnary<Not, Neg, Abs, Sin, Cos, Tan, Sqrt>(fn, int(place(op.operands[0], node.a)));
      }
      if (picked) node.run = picked;
    }
    // A slot outside [0, kMaxOperations) records nothing, so later operands naming it are read
    // through ReadOperand.
    if (op.resultSlot >= 0 && op.resultSlot < CExpression::kMaxOperations) bySlot[op.resultSlot] = &node;
    last = &node;
  }
  // With no operations, the tree is a single node running Zero, so callers always get a node they
  // can run.
  if (last) return last;
  TScriptNode& zero = nodes.emplace_back();  // nothing compiled: the value stays 0
  zero.run = &Zero;
  return &zero;
}

}  // namespace script
