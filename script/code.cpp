#include "script/code.h"
#include "script/code_read.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "script/expr/inputs.h"
#include "script/expr/operator_math.h"
#include "script/messages.h"
#include "script/script.h"

namespace {

using script::Src;
using script::Dst;
using script::kSources;
using script::kTargets;
using script::Fetch;
using script::Store;

// The runner goes on at op.resume, with the flag of the jumps taken on the way there.
inline const TScriptOp* Leave(const TScriptOp& op, TScriptFrame& f, int exit) {
  f.exit = exit;
  f.exitOp = &op;
  f.resume = op.resume;
  f.jumped = f.jumped | op.resumeJumped;
  return nullptr;
}

inline float Eval(const TScriptOp& op, TScriptFrame& f) { return op.tree->run(*op.tree, f); }

// Where an op hands over. Within the same block of 256 ops and forward, it runs the
// next op itself, in tail position, so an optimised build jumps from op to op. Backward
// (a loop) and into another block, it returns to the executor, unless the op it goes to
// always leaves (then the chain ends there). A chain of nested calls therefore only ever
// climbs inside one block: without tail calls (debug builds) the C++ stack holds at most
// 257 ops, whatever the jumps and however long the function.
// Lowering decides it once per way out (InPlace below).
inline const TScriptOp* Go(const TScriptOp* to, bool inPlace, TScriptFrame& f) {
  return inPlace ? to->run(*to, f) : to;
}
inline const TScriptOp* GoNext(const TScriptOp& op, TScriptFrame& f) { return Go(op.next, op.nextInPlace, f); }
inline const TScriptOp* GoTarget(const TScriptOp& op, TScriptFrame& f) { return Go(op.target, op.targetInPlace, f); }

bool Leaves(const TScriptOp& op);

// An op that always leaves (runs no op after it) may also run in place from anywhere: a
// loop ending at a wait or a command call then needs no trip through the executor.
bool InPlace(const TScriptOp& from, const TScriptOp* to) {
  if (!to) return false;
  return (to > &from && (to->self ^ from.self) < 256) || Leaves(*to);
}

int WaitSteps(float v) {
  if (!(v >= 1.0f)) return 0;  // also NaN
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// --- specialised ops ----------------------------------------------------------------------

template <ExprOperatorPtr F, Src A, Src B, Dst D>
const TScriptOp* AssignBinary(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  float a, b;
  script::FetchPair<A, B>(op.a, op.b, f, a, b);
  Store<D>(op.dst, f, F(a, b));
  return GoNext(op, f);
}

template <Src A, Dst D>
const TScriptOp* AssignCopy(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  Store<D>(op.dst, f, Fetch<A>(op.a, f));
  return GoNext(op, f);
}

// a := (b In c) Out d, or a := d Out (b In c): two operations on plain values (locals and
// constants, which reading cannot change) in one op, each rounded to float as the
// operation list rounds it.
template <ExprOperatorPtr In, ExprOperatorPtr Out, Src A, Src B, Src C, bool InnerLeft>
const TScriptOp* AssignFused(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  float inner = In(Fetch<A>(op.a, f), Fetch<B>(op.b, f));
  float other = Fetch<C>(op.c, f);
  Store<Dst::kLocal>(op.dst, f, InnerLeft ? Out(inner, other) : Out(other, inner));
  return GoNext(op, f);
}

template <Dst D>
const TScriptOp* AssignExpression(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  Store<D>(op.dst, f, Eval(op, f));
  return GoNext(op, f);
}

// if clears the flag on entry, while keeps it, the end of a while (which runs its
// while's test) sets it; a false condition jumps and sets it.
inline void EnterCondition(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = (f.jumped & op.keepJumped) | op.setJumped;  // no branches
}

inline const TScriptOp* Branch(const TScriptOp& op, TScriptFrame& f, float condition) {
  if (condition == 0.0f) {
    f.jumped = true;
    return GoTarget(op, f);
  }
  return GoNext(op, f);
}

template <ExprOperatorPtr F, Src A, Src B>
const TScriptOp* CondBinary(const TScriptOp& op, TScriptFrame& f) {
  EnterCondition(op, f);
  float a, b;
  script::FetchPair<A, B>(op.a, op.b, f, a, b);
  return Branch(op, f, F(a, b));
}

template <Src A>
const TScriptOp* CondCopy(const TScriptOp& op, TScriptFrame& f) {
  EnterCondition(op, f);
  return Branch(op, f, Fetch<A>(op.a, f));
}

const TScriptOp* CondExpression(const TScriptOp& op, TScriptFrame& f) {
  EnterCondition(op, f);
  return Branch(op, f, Eval(op, f));
}

// --- the other statements -----------------------------------------------------------------

// A local that can hold text: its text entry (op.dst.index is the local).
inline TScriptValue& TextOf(const TScriptOp& op, TScriptFrame& f) {
  return f.texts[op.instruction->function->textSlots[op.dst.index]];
}

const TScriptOp* AssignGeneric(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  const TScriptArg& dst = op.instruction->slots[0];
  const TScriptArg& src = op.instruction->slots[1];
  if (dst.kind == TScriptArg::kLocalText) {
    TScriptValue& v = TextOf(op, f);
    v.type = 1;
    v.text = src.text;
    f.locals[op.dst.index] = 0.0f;  // a text reads 0
    return GoNext(op, f);
  }
  float value = src.kind == TScriptArg::kExpression ? Eval(op, f) : src.number;
  switch (dst.kind) {
    case TScriptArg::kLocal:
      f.locals[op.dst.index] = value;
      if (op.instruction->function->textSlots[op.dst.index] >= 0) TextOf(op, f).type = 0;
      break;
    case TScriptArg::kTaskVar: Store<Dst::kTask>(op.dst, f, value); break;
    case TScriptArg::kEngineVar:
      if (expr::IsReadOnly(*dst.binding))
        script::SendLink(script::msg::ReadOnlyVariable());
      else
        expr::WriteVariable(*dst.binding, value);
      break;
    default:
      break;
  }
  return GoNext(op, f);
}

const TScriptOp* ElseIf(const TScriptOp& op, TScriptFrame& f) {
  if (!f.jumped) {  // the previous branch ran to its end
    f.jumped = true;
    return Go(op.chainEnd, op.chainEndInPlace, f);
  }
  return Eval(op, f) == 0.0f ? GoTarget(op, f) : GoNext(op, f);
}

const TScriptOp* Jump(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = true;
  return GoTarget(op, f);
}

const TScriptOp* Wait(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  int steps = WaitSteps(Eval(op, f));
  if (steps <= 0) return GoNext(op, f);
  f.waitSteps = steps;
  return Leave(op, f, TScriptFrame::kWait);
}

const TScriptOp* WaitConstant(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  if (op.waitSteps <= 0) return GoNext(op, f);
  f.waitSteps = op.waitSteps;
  return Leave(op, f, TScriptFrame::kWait);
}

const TScriptOp* Call(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  return Leave(op, f, TScriptFrame::kCall);
}

const TScriptOp* Return(const TScriptOp& op, TScriptFrame& f) { return Leave(op, f, TScriptFrame::kReturn); }

bool Leaves(const TScriptOp& op) {
  return (op.run == &WaitConstant && op.waitSteps > 0) || op.run == &Call || op.run == &Return;
}

const TScriptOp* Nothing(const TScriptOp& op, TScriptFrame& f) { return GoNext(op, f); }

// --- tables of the specialised ops -------------------------------------------------------

template <ExprOperatorPtr F, std::size_t... I>
constexpr auto AssignBinaryTable(std::index_sequence<I...>) {
  constexpr int n = kSources * kSources;
  return std::array<ScriptOpFn, sizeof...(I)>{
      &AssignBinary<F, Src(I % n / kSources), Src(I % kSources), Dst(I / n)>...};
}

template <std::size_t... I>
constexpr auto AssignCopyTable(std::index_sequence<I...>) {
  return std::array<ScriptOpFn, sizeof...(I)>{&AssignCopy<Src(I % kSources), Dst(I / kSources)>...};
}

template <ExprOperatorPtr F, std::size_t... I>
constexpr auto CondBinaryTable(std::index_sequence<I...>) {
  return std::array<ScriptOpFn, sizeof...(I)>{&CondBinary<F, Src(I / kSources), Src(I % kSources)>...};
}

template <std::size_t... I>
constexpr auto CondCopyTable(std::index_sequence<I...>) {
  return std::array<ScriptOpFn, sizeof...(I)>{&CondCopy<Src(I)>...};
}

template <ExprOperatorPtr F>
constexpr auto kAssignBinary =
    AssignBinaryTable<F>(std::make_index_sequence<kTargets * kSources * kSources>{});
constexpr auto kAssignCopy = AssignCopyTable(std::make_index_sequence<kTargets * kSources>{});
template <ExprOperatorPtr F>
constexpr auto kCondBinary = CondBinaryTable<F>(std::make_index_sequence<kSources * kSources>{});
constexpr auto kCondCopy = CondCopyTable(std::make_index_sequence<kSources>{});
constexpr ScriptOpFn kAssignExpression[kTargets] = {&AssignExpression<Dst::kLocal>,
                                                    &AssignExpression<Dst::kTask>,
                                                    &AssignExpression<Dst::kDirect>};

// Fused shapes: In, Out from {+, -, *}; operands a local or a constant.
constexpr int kPure = 2;  // Src::kLocal, Src::kConst
template <ExprOperatorPtr In, ExprOperatorPtr Out, std::size_t... I>
constexpr auto FusedTable(std::index_sequence<I...>) {
  return std::array<ScriptOpFn, sizeof...(I)>{
      &AssignFused<In, Out, Src(I / 8 % kPure), Src(I / 4 % kPure), Src(I / 2 % kPure), (I % 2) == 1>...};
}
template <ExprOperatorPtr In, ExprOperatorPtr Out>
constexpr auto kFused = FusedTable<In, Out>(std::make_index_sequence<16>{});

template <ExprOperatorPtr In, ExprOperatorPtr... Outs>
ScriptOpFn PickFusedOut(ExprOperatorPtr out, int index) {
  ScriptOpFn fn = nullptr;
  (void)((out == Outs && (fn = kFused<In, Outs>[index], true)) || ...);
  return fn;
}
template <ExprOperatorPtr... Ins>
ScriptOpFn PickFused(ExprOperatorPtr in, ExprOperatorPtr out, int index) {
  using namespace expr::op;
  ScriptOpFn fn = nullptr;
  (void)((in == Ins && (fn = PickFusedOut<Ins, Add, Sub, Mul>(out, index), true)) || ...);
  return fn;
}

template <ExprOperatorPtr... Fs>
ScriptOpFn PickAssign(ExprOperatorPtr f, int a, int b, int d) {
  ScriptOpFn fn = nullptr;
  (void)((f == Fs && (fn = kAssignBinary<Fs>[(d * kSources + a) * kSources + b], true)) || ...);
  return fn;
}

template <ExprOperatorPtr... Fs>
ScriptOpFn PickCondition(ExprOperatorPtr f, int a, int b) {
  ScriptOpFn fn = nullptr;
  (void)((f == Fs && (fn = kCondBinary<Fs>[a * kSources + b], true)) || ...);
  return fn;
}

// --- lowering -------------------------------------------------------------------------------

class Lowering {
 public:
  explicit Lowering(TScriptFunction& function)
      : function_(function), code_(function.instructions), count_(static_cast<int>(code_.size())) {}

  void Run() {
    FindTextLocals();
    function_.nodes.clear();
    function_.code.assign(static_cast<std::size_t>(count_) + 1, TScriptOp{});
    // Where each instruction's run of no-op instructions ends, computed once from the
    // back, so a long run of them (ends of nested ifs) costs linear time, not quadratic.
    firstDoing_.assign(static_cast<std::size_t>(count_) + 1, count_);
    for (int t = count_ - 1; t >= 0; --t) firstDoing_[t] = DoesNothing(t) ? firstDoing_[t + 1] : t;
    for (int i = 0; i < count_; ++i) {
      TScriptOp& op = function_.code[i];
      op.self = i;
      op.next = Resolve(i + 1);
      op.instruction = &code_[i];
      Lower(function_.instructions[i], op);
    }
    TScriptOp& last = function_.code[count_];  // running off the end returns
    last.self = count_;
    last.next = &last;
    last.run = &Return;
    for (TScriptOp& op : function_.code) {
      ThreadResume(op);
      op.nextInPlace = InPlace(op, op.next);
      op.targetInPlace = InPlace(op, op.target);
      op.chainEndInPlace = InPlace(op, op.chainEnd);
    }
  }

 private:
  using Code = std::vector<TScriptInstruction>;

  // Locals that some assignment gives a text get an entry among a runner's texts.
  void FindTextLocals() {
    std::vector<int>& slots = function_.textSlots;
    slots.clear();
    function_.textLocalCount = 0;
    for (const TScriptInstruction& ins : code_) {
      if (ins.kind != kStmtAssign || ins.slots.empty() || ins.slots[0].kind != TScriptArg::kLocalText) continue;
      int local = ins.slots[0].integer;
      if (local < 0 || static_cast<std::size_t>(local) >= function_.localNames.size()) continue;
      if (slots.empty()) slots.assign(function_.localNames.size(), -1);
      if (slots[local] < 0) slots[local] = function_.textLocalCount++;
    }
  }

  bool HoldsText(int local) const { return !function_.textSlots.empty() && function_.textSlots[local] >= 0; }

  // Where a runner goes on after op leaves: past the plain jumps that follow it (a
  // loop's end), which then have set the jump flag. A cycle of jumps is cut short.
  static void ThreadResume(TScriptOp& op) {
    op.resume = op.next;
    for (int hops = 0; hops < 8 && op.resume->run == &Jump; ++hops) {
      op.resume = op.resume->target;
      op.resumeJumped = true;
    }
  }

  // A while whose condition is a constant other than 0: it tests nothing.
  bool AlwaysTrue(int i) const {
    const TScriptInstruction& ins = code_[i];
    if (ins.kind != kStmtWhile || ins.slots.size() < 2 || !ins.slots[1].expression) return false;
    const CExpression& e = *ins.slots[1].expression;
    return e.operations.size() == 1 && e.operations[0].kind == TExprOperation::kCopy &&
           e.operations[0].operandCount >= 1 && e.operations[0].operands[0].kind == TExprOperand::kConstant &&
           e.operations[0].operands[0].number != 0.0f;
  }

  bool DoesNothing(int i) const {
    const TScriptInstruction& ins = code_[i];
    if (AlwaysTrue(i)) return true;  // on from above, it keeps the jump flag as it is
    switch (ins.kind) {
      case kStmtAssign: case kStmtWait: case kStmtCall: case kStmtIf: case kStmtElseIf:
      case kStmtWhile: case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak:
      case kStmtReturn:
        return false;
      case kStmtEnd:
        return ins.slots[0].kind != TScriptArg::kInteger;  // an end of an if
      default:
        return true;  // labels
    }
  }

  // The op that runs when execution continues at instruction t.
  const TScriptOp* Resolve(int t) const {
    t = std::clamp(t, 0, count_);
    return &function_.code[firstDoing_[t]];
  }

  // -1 when the operand needs the whole expression. root: the tree of the operation
  // the operand belongs to, whose operand nodes compute the results it reads.
  int Place(const TExprOperand& o, int i, const TScriptNode* root, TScriptOp::Source& s) const {
    switch (o.kind) {
      case TExprOperand::kResult:
        if (!root || !root->operandNodes[i]) return -1;
        s.node = root->operandNodes[i];
        return int(Src::kNode);
      case TExprOperand::kInvalid: s.constant = 0.0f; return int(Src::kConst);
      case TExprOperand::kConstant: s.constant = o.number; return int(Src::kConst);
      case TExprOperand::kLocal:
        if (o.index < 0 || static_cast<std::size_t>(o.index) >= function_.localNames.size()) return -1;
        s.index = static_cast<std::uint32_t>(o.index);
        return int(Src::kLocal);
      case TExprOperand::kTask:
        if (o.index < 0) return -1;
        s.index = static_cast<std::uint32_t>(o.index);
        return int(Src::kTask);
      case TExprOperand::kInput:
        if (o.index < 0) return -1;
        s.index = static_cast<std::uint32_t>(o.index);
        return int(Src::kInput);
      case TExprOperand::kEngine:
        if (o.binding->access == TVarBinding::kDirect) {
          s.direct = o.binding->value;
          return int(Src::kDirect);
        }
        if (o.binding->access == TVarBinding::kFunctions) {
          s.binding = o.binding;
          return int(Src::kGetter);
        }
        return -1;
      default:
        return -1;
    }
  }

  // The operation that computes the value (the last one), else nullptr.
  static const TExprOperation* Root(const CExpression& e) {
    return e.operations.empty() ? nullptr : &e.operations.back();
  }

  const TScriptNode* Tree(const CExpression& e) const {
    return script::BuildTree(e, function_.nodes, function_.localNames.size());
  }

  // a := (b In c) Out d or d Out (b In c), with b, c, d locals or constants.
  ScriptOpFn FusedOf(const TExprOperation& e, TScriptOp& op) const {
    using namespace expr::op;
    if (e.kind != TExprOperation::kOperator || e.operandCount != 2 || !e.oper) return nullptr;
    const bool innerLeft = e.operands[0].kind == TExprOperand::kResult;
    const int innerAt = innerLeft ? 0 : 1;
    if (e.operands[1 - innerAt].kind == TExprOperand::kResult) return nullptr;
    const TScriptNode* innerNode = op.tree->operandNodes[innerAt];
    if (!innerNode || !innerNode->operation) return nullptr;
    const TExprOperation& in = *innerNode->operation;
    if (in.kind != TExprOperation::kOperator || in.operandCount != 2 || !in.oper) return nullptr;
    TScriptOp::Source a{}, b{}, c{};
    int ka = Pure(in.operands[0], a), kb = Pure(in.operands[1], b), kc = Pure(e.operands[1 - innerAt], c);
    if (ka < 0 || kb < 0 || kc < 0) return nullptr;
    ScriptOpFn fn = PickFused<Add, Sub, Mul>(in.oper->function, e.oper->function,
                                            ((ka * kPure + kb) * kPure + kc) * 2 + (innerLeft ? 1 : 0));
    if (fn) {
      op.a = a;
      op.b = b;
      op.c = c;
    }
    return fn;
  }

  // A local or a constant (what a fused op reads); -1 otherwise.
  int Pure(const TExprOperand& o, TScriptOp::Source& s) const {
    if (o.kind == TExprOperand::kConstant) {
      s.constant = o.number;
      return int(Src::kConst);
    }
    if (o.kind == TExprOperand::kLocal && o.index >= 0 && static_cast<std::size_t>(o.index) < function_.localNames.size()) {
      s.index = static_cast<std::uint32_t>(o.index);
      return int(Src::kLocal);
    }
    return -1;
  }

  ScriptOpFn AssignOf(const TScriptArg& src, int d, TScriptOp& op) const {
    using namespace expr::op;
    if (src.kind != TScriptArg::kExpression) {
      op.a.constant = src.number;
      return kAssignCopy[d * kSources + int(Src::kConst)];
    }
    if (const TExprOperation* e = Root(*src.expression)) {
      if (d == int(Dst::kLocal))
        if (ScriptOpFn fn = FusedOf(*e, op)) return fn;
      int a = Place(e->operands[0], 0, op.tree, op.a);
      if (e->kind == TExprOperation::kCopy && a >= 0) return kAssignCopy[d * kSources + a];
      if (e->kind == TExprOperation::kOperator && e->operandCount == 2 && a >= 0) {
        int b = Place(e->operands[1], 1, op.tree, op.b);
        if (b >= 0)
          if (ScriptOpFn fn = PickAssign<Add, Sub, Mul, Div>(e->oper->function, a, b, d)) return fn;
      }
    }
    return kAssignExpression[d];
  }

  void LowerAssign(const TScriptInstruction& ins, TScriptOp& op) const {
    const TScriptArg& dst = ins.slots[0];
    const TScriptArg& src = ins.slots[1];
    if (src.kind == TScriptArg::kExpression) op.tree = Tree(*src.expression);
    op.run = &AssignGeneric;
    int d = -1;
    switch (dst.kind) {
      case TScriptArg::kLocal:
        op.dst.index = static_cast<std::uint32_t>(dst.integer);
        if (!HoldsText(dst.integer)) d = int(Dst::kLocal);  // else the generic op resets its text
        break;
      case TScriptArg::kLocalText:
        op.dst.index = static_cast<std::uint32_t>(dst.integer);
        break;
      case TScriptArg::kTaskVar:
        op.dst.index = static_cast<std::uint32_t>(dst.integer);
        d = int(Dst::kTask);
        break;
      case TScriptArg::kEngineVar:
        if (dst.binding->access == 1) {
          op.dst.direct = dst.binding->value;
          d = int(Dst::kDirect);
        }
        break;
      default:  // text into a local
        break;
    }
    if (d >= 0 && (src.kind == TScriptArg::kExpression || src.kind == TScriptArg::kNumber))
      op.run = AssignOf(src, d, op);
  }

  // if, while, and the end of a while that tests its while again.
  void LowerCondition(const TScriptArg& cond, TScriptOp& op) const {
    using namespace expr::op;
    if (!cond.expression) {
      op.run = &Nothing;
      return;
    }
    op.tree = Tree(*cond.expression);
    op.run = &CondExpression;
    const TExprOperation* e = Root(*cond.expression);
    if (!e) return;
    int a = Place(e->operands[0], 0, op.tree, op.a);
    if (a < 0) return;
    if (e->kind == TExprOperation::kCopy) {
      op.run = kCondCopy[a];
    } else if (e->kind == TExprOperation::kOperator && e->operandCount == 2) {
      int b = Place(e->operands[1], 1, op.tree, op.b);
      if (b < 0) return;
      if (ScriptOpFn fn = PickCondition<Eq, Ne, Lt, Gt, Le, Ge, And, Or>(e->oper->function, a, b)) op.run = fn;
    }
  }

  void Lower(TScriptInstruction& ins, TScriptOp& op) const {
    switch (ins.kind) {
      case kStmtAssign:
        LowerAssign(ins, op);
        return;
      case kStmtWait:
        if (!ins.slots[0].expression) {
          op.run = &Nothing;
          return;
        }
        op.tree = Tree(*ins.slots[0].expression);
        op.run = &Wait;
        if (const TExprOperation* e = Root(*ins.slots[0].expression);
            e && ins.slots[0].expression->operations.size() == 1 && e->kind == TExprOperation::kCopy && e->operands[0].kind == TExprOperand::kConstant) {
          op.waitSteps = WaitSteps(e->operands[0].number);
          op.run = &WaitConstant;
        }
        return;
      case kStmtCall:
        op.run = &Call;
        for (int k = 0; k < ins.argCount && k < static_cast<int>(ins.slots.size()); ++k)
          if (TScriptArg& arg = ins.slots[k]; arg.kind == TScriptArg::kExpression && arg.expression)
            arg.tree = Tree(*arg.expression);
        return;
      case kStmtIf:
        op.target = Resolve(ins.slots[1].integer);
        LowerCondition(ins.slots[1], op);
        return;
      case kStmtWhile:
        if (DoesNothing(op.self)) {
          op.run = &Nothing;
          return;
        }
        op.target = Resolve(ins.slots[1].integer);
        op.keepJumped = true;
        LowerCondition(ins.slots[1], op);
        return;
      case kStmtElseIf:
        if (ins.slots[1].expression) op.tree = Tree(*ins.slots[1].expression);
        op.target = Resolve(ins.slots[1].integer);
        op.chainEnd = Resolve(ins.slots[2].integer + 1);
        op.run = op.tree ? &ElseIf : &Nothing;
        return;
      case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak:
        op.target = Resolve(ins.slots[0].integer);
        op.run = &Jump;
        return;
      case kStmtEnd: {
        if (ins.slots[0].kind != TScriptArg::kInteger) {
          op.run = &Nothing;
          return;
        }
        // Jumping back to the while and running it is the same as testing here.
        int w = ins.slots[0].integer;
        op.target = Resolve(w);
        op.run = &Jump;
        if (w < 0 || w >= count_ || code_[w].kind != kStmtWhile) return;
        if (AlwaysTrue(w)) return;  // the jump lands past the while, in its body
        op.target = Resolve(code_[w].slots[1].integer);
        op.next = Resolve(w + 1);
        op.setJumped = true;
        LowerCondition(code_[w].slots[1], op);
        return;
      }
      case kStmtReturn:
        op.run = &Return;
        return;
      default:
        op.run = &Nothing;
        return;
    }
  }

  TScriptFunction& function_;
  const Code& code_;
  int count_;
  std::vector<int> firstDoing_;  // first instruction at or after t that does something
};

}  // namespace

namespace script {

void LowerFunction(TScriptFunction& function) { Lowering(function).Run(); }

}  // namespace script
