/*
 * Lowers a script function's instructions into an array of ops, each holding the handler that runs
 * it and the jump pointers it needs. Simple assignments and conditions (a copy, or one binary
 * arithmetic, comparison or logic operator on placeable operands) get a handler specialised by
 * source and destination from compile-time template tables; anything else runs its expression
 * tree. Pointers between ops skip instructions that do nothing, and handlers either continue
 * through Go or stop with Leave, recording in the frame why and where. The frame's jumped flag,
 * set by taken jumps and cleared by assignments, waits and calls, tells an elseif whether the
 * branch before it ran.
 */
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

inline const TScriptOp* Leave(const TScriptOp& op, TScriptFrame& f, int exit) {
  f.exit = exit;
  f.exitIndex = op.self;
  return nullptr;
}

// Only valid for ops whose tree was built during lowering.
inline float Eval(const TScriptOp& op, TScriptFrame& f) { return op.tree->run(*op.tree, f); }

// Where an op hands over. Forward, it runs the next op itself, in tail position, so an
// optimised build jumps from op to op. Backward (a loop), and at every 256th op, it
// returns to the executor: without tail calls (debug builds) the C++ stack then holds at
// most 256 ops, however long the function.
inline const TScriptOp* Go(const TScriptOp& from, const TScriptOp* to, TScriptFrame& f) {
  // For example an op at 10 handing to 300 runs it inline, while an op at 255 handing to 256 (256
  // & 255 is 0) returns it to the executor.
  if (to > &from && (to->self & 255) != 0) return to->run(*to, f);
  return to;
}

int WaitSteps(float v) {
  // Steps are whole: 2.9 waits 2, anything below 1 waits none, and values at or beyond the int
  // range are clamped rather than cast out of range.
  if (!(v >= 1.0f)) return 0;  // also NaN
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// --- specialised ops ----------------------------------------------------------------------

template <ExprOperatorPtr F, Src A, Src B, Dst D>
const TScriptOp* AssignBinary(const TScriptOp& op, TScriptFrame& f) {
  // Assignments, waits and calls clear jumped, so an elseif reached after them knows the previous
  // branch ran.
  f.jumped = false;
  float a, b;
  script::FetchPair<A, B>(op.a, op.b, f, a, b);
  Store<D>(op.dst, f, F(a, b));
  return Go(op, op.next, f);
}

template <Src A, Dst D>
const TScriptOp* AssignCopy(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  Store<D>(op.dst, f, Fetch<A>(op.a, f));
  return Go(op, op.next, f);
}

template <Dst D>
const TScriptOp* AssignExpression(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  Store<D>(op.dst, f, Eval(op, f));
  return Go(op, op.next, f);
}

// if clears the flag on entry, while keeps it, the end of a while (which runs its
// while's test) sets it; a false condition jumps and sets it.
inline void EnterCondition(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = (f.jumped && op.keepJumped) || op.setJumped;
}

inline const TScriptOp* Branch(const TScriptOp& op, TScriptFrame& f, float condition) {
  // Only exactly zero is false; NaN compares unequal to zero and so takes the true branch.
  if (condition == 0.0f) {
    f.jumped = true;
    return Go(op, op.target, f);
  }
  return Go(op, op.next, f);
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

const TScriptOp* AssignGeneric(const TScriptOp& op, TScriptFrame& f) {
  // Reads from the instruction's slots rather than the op, and serves assignments no specialised
  // op covers: text into a local, engine variables other than direct ones, and other source kinds.
  f.jumped = false;
  const TScriptArg& dst = op.instruction->slots[0];
  const TScriptArg& src = op.instruction->slots[1];
  if (dst.kind == TScriptArg::kLocalText) {
    TScriptValue& v = f.locals[dst.integer];
    // Only the value's type and text are written.
    v.type = 1;
    v.text = src.text;
    return Go(op, op.next, f);
  }
  float value = src.kind == TScriptArg::kExpression ? Eval(op, f) : src.number;
  switch (dst.kind) {
    case TScriptArg::kLocal: Store<Dst::kLocal>(op.dst, f, value); break;
    case TScriptArg::kTaskVar: Store<Dst::kTask>(op.dst, f, value); break;
    case TScriptArg::kEngineVar:
      // A read-only variable is reported and left unchanged; the script carries on with the next
      // op.
      if (expr::IsReadOnly(*dst.binding))
        script::SendLink(script::msg::ReadOnlyVariable());
      else
        expr::WriteVariable(*dst.binding, value);
      break;
    // Other destination kinds assign nothing.
    default:
      break;
  }
  return Go(op, op.next, f);
}

const TScriptOp* ElseIf(const TScriptOp& op, TScriptFrame& f) {
  if (!f.jumped) {  // the previous branch ran to its end
    f.jumped = true;
    // Skips every remaining branch of the chain, setting jumped as a jump does.
    return Go(op, op.chainEnd, f);
  }
  // The previous condition was false: this one is tested, zero going to the next branch of the
  // chain and anything else into this branch.
  return Go(op, Eval(op, f) == 0.0f ? op.target : op.next, f);
}

const TScriptOp* Jump(const TScriptOp& op, TScriptFrame& f) {
  // Serves else, goto, continue, break and the end of a while.
  f.jumped = true;
  return Go(op, op.target, f);
}

const TScriptOp* Wait(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  int steps = WaitSteps(Eval(op, f));
  // Less than one step continues at once without leaving the chain.
  if (steps <= 0) return Go(op, op.next, f);
  f.waitSteps = steps;
  return Leave(op, f, TScriptFrame::kWait);
}

const TScriptOp* WaitConstant(const TScriptOp& op, TScriptFrame& f) {
  f.jumped = false;
  if (op.waitSteps <= 0) return Go(op, op.next, f);
  // The step count was worked out once when lowering.
  f.waitSteps = op.waitSteps;
  return Leave(op, f, TScriptFrame::kWait);
}

const TScriptOp* Call(const TScriptOp& op, TScriptFrame& f) {
  // The call itself is carried out by the executor; the argument trees were built during lowering.
  f.jumped = false;
  return Leave(op, f, TScriptFrame::kCall);
}

const TScriptOp* Return(const TScriptOp& op, TScriptFrame& f) { return Leave(op, f, TScriptFrame::kReturn); }

// Reached for statements with nothing to run, such as an if or wait without an expression.
const TScriptOp* Nothing(const TScriptOp& op, TScriptFrame& f) { return Go(op, op.next, f); }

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
  // Entry a * kSources + b holds the pair of sources a and b.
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
// Indexed by int(d), so the order follows Dst: local, task, direct.
constexpr ScriptOpFn kAssignExpression[kTargets] = {&AssignExpression<Dst::kLocal>,
                                                    &AssignExpression<Dst::kTask>,
                                                    &AssignExpression<Dst::kDirect>};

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
    // Nodes are cleared because every tree built below appends to them; code gets one op more than
    // there are instructions, for running off the end, and is sized once before any pointer into
    // it is taken.
    function_.nodes.clear();
    function_.code.assign(static_cast<std::size_t>(count_) + 1, TScriptOp{});
    // Where each instruction's run of no-op instructions ends, computed once from the
    // back, so a long run of them (ends of nested ifs) costs linear time, not quadratic.
    firstDoing_.assign(static_cast<std::size_t>(count_) + 1, count_);
    // For assign, if-end, label, wait the table is 0, 3, 3, 3, 4: instructions 1 and 2 forward to
    // the wait, and 4 is the final return op.
    for (int t = count_ - 1; t >= 0; --t) firstDoing_[t] = DoesNothing(t) ? firstDoing_[t + 1] : t;
    for (int i = 0; i < count_; ++i) {
      TScriptOp& op = function_.code[i];
      op.self = i;
      op.next = Resolve(i + 1);
      op.instruction = &code_[i];
      // The instruction is passed mutable because lowering a call stores expression trees in its
      // slots.
      Lower(function_.instructions[i], op);
    }
    TScriptOp& last = function_.code[count_];  // running off the end returns
    last.self = count_;
    // Its next points at itself so it never leads off the array.
    last.next = &last;
    last.run = &Return;
  }

 private:
  using Code = std::vector<TScriptInstruction>;

  bool DoesNothing(int i) const {
    const TScriptInstruction& ins = code_[i];
    switch (ins.kind) {
      case kStmtAssign: case kStmtWait: case kStmtCall: case kStmtIf: case kStmtElseIf:
      case kStmtWhile: case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak:
      case kStmtReturn:
        return false;
      case kStmtEnd:
        // An integer first slot marks the end of a while, which jumps and so does something.
        return ins.slots[0].kind != TScriptArg::kInteger;  // an end of an if
      default:
        return true;  // labels
    }
  }

  // The op that runs when execution continues at instruction t.
  const TScriptOp* Resolve(int t) const {
    // Targets outside the function are clamped: -1 resolves as instruction 0 and anything past the
    // end as the final return op.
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
    // Appends the tree's nodes to function_.nodes and returns its root.
    return script::BuildTree(e, function_.nodes, function_.localNames.size());
  }

  ScriptOpFn AssignOf(const TScriptArg& src, int d, TScriptOp& op) const {
    using namespace expr::op;
    // A plain number becomes a copy from a constant.
    if (src.kind != TScriptArg::kExpression) {
      op.a.constant = src.number;
      return kAssignCopy[d * kSources + int(Src::kConst)];
    }
    if (const TExprOperation* e = Root(*src.expression)) {
      // op.tree must already be built here, since result operands are taken from its nodes.
      int a = Place(e->operands[0], 0, op.tree, op.a);
      if (e->kind == TExprOperation::kCopy && a >= 0) return kAssignCopy[d * kSources + a];
      if (e->kind == TExprOperation::kOperator && e->operandCount == 2 && a >= 0) {
        int b = Place(e->operands[1], 1, op.tree, op.b);
        if (b >= 0)
          if (ScriptOpFn fn = PickAssign<Add, Sub, Mul, Div>(e->oper->function, a, b, d)) return fn;
      }
    }
    // Anything else runs the whole tree for destination d.
    return kAssignExpression[d];
  }

  void LowerAssign(const TScriptInstruction& ins, TScriptOp& op) const {
    const TScriptArg& dst = ins.slots[0];
    const TScriptArg& src = ins.slots[1];
    if (src.kind == TScriptArg::kExpression) op.tree = Tree(*src.expression);
    // AssignGeneric is the default; only a local, task or direct engine destination fed a number
    // or expression is specialised below.
    op.run = &AssignGeneric;
    int d = -1;
    switch (dst.kind) {
      case TScriptArg::kLocal:
        op.dst.index = static_cast<std::uint32_t>(dst.integer);
        d = int(Dst::kLocal);
        break;
      case TScriptArg::kTaskVar:
        op.dst.index = static_cast<std::uint32_t>(dst.integer);
        d = int(Dst::kTask);
        break;
      case TScriptArg::kEngineVar:
        // Only bindings with access 1 get a direct destination; others stay with AssignGeneric,
        // which goes through the binding and its read-only check.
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
      // Without an expression the condition never branches and execution falls through.
      op.run = &Nothing;
      return;
    }
    op.tree = Tree(*cond.expression);
    // The general op is set first so every early return below leaves a working one.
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
      // Comparisons and logic operators only; any other operator keeps the general op.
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
        // Only a lone copy of a constant is worked out ahead: wait(30) stores 30 steps, wait(0.5)
        // stores 0 and just continues.
        if (const TExprOperation* e = Root(*ins.slots[0].expression);
            e && ins.slots[0].expression->operations.size() == 1 && e->kind == TExprOperation::kCopy && e->operands[0].kind == TExprOperand::kConstant) {
          op.waitSteps = WaitSteps(e->operands[0].number);
          op.run = &WaitConstant;
        }
        return;
      case kStmtCall:
        op.run = &Call;
        // Bounded by both argCount and the slot count.
        for (int k = 0; k < ins.argCount && k < static_cast<int>(ins.slots.size()); ++k)
          if (TScriptArg& arg = ins.slots[k]; arg.kind == TScriptArg::kExpression && arg.expression)
            arg.tree = Tree(*arg.expression);
        return;
      case kStmtIf:
        // Slot 1 carries both the condition and the index where a false condition continues.
        op.target = Resolve(ins.slots[1].integer);
        LowerCondition(ins.slots[1], op);
        return;
      case kStmtWhile:
        op.target = Resolve(ins.slots[1].integer);
        // A while keeps an incoming jumped flag, unlike an if.
        op.keepJumped = true;
        LowerCondition(ins.slots[1], op);
        return;
      case kStmtElseIf:
        if (ins.slots[1].expression) op.tree = Tree(*ins.slots[1].expression);
        op.target = Resolve(ins.slots[1].integer);
        // Continues after the instruction in slot 2: 40 gives the first op doing something from 41
        // on.
        op.chainEnd = Resolve(ins.slots[2].integer + 1);
        // Without a tree the elseif just falls through to its next op.
        op.run = op.tree ? &ElseIf : &Nothing;
        return;
      case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak:
        // Slot 0 holds the jump target's index.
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
        // A while index out of range or not naming a while leaves a plain jump to it.
        if (w < 0 || w >= count_ || code_[w].kind != kStmtWhile) return;
        // For a while at 5 with a condition and false target 12, ended at 11: the end goes to 12
        // when false and to 6 when true, never revisiting 5.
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

// Each call rebuilds function.code and function.nodes from function.instructions.
void LowerFunction(TScriptFunction& function) { Lowering(function).Run(); }

}  // namespace script
