/*
 * Compiles an expression text into a flat list of operations. CompileExpression trims and lexes
 * the text and classifies its tokens. RangeCompiler then splits the token range recursively: calls
 * and operators compile their operands first and append themselves after, so every operation comes
 * after those it reads, and operators whose operands are all constants are folded at compile time.
 * Run renumbers the temporary identifiers into result slots before the expression is prepared.
 * Task variable names are process-wide state, set before a script's expressions are compiled.
 */
#include "script/expr/compiler.h"
#include <algorithm>
#include <cstdio>
#include "script/expr/report_error.h"
#include "script/expr/inputs.h"
#include "script/expr/lexer.h"
#include "platform/ascii.h"

namespace expr {
namespace {

// Process-wide: holds the names set last, and a task operand's index is a position in this list.
std::vector<std::string> g_taskVariableNames;

constexpr int kMaxIdentifier = 255;

// Compiles token ranges into operations. While compiling, an operand of kind kResult
// holds the identifier of the operation it reads; Finish turns identifiers into slots.
class RangeCompiler {
 public:
  RangeCompiler(const std::vector<TExprToken>& tokens, std::span<const std::string> locals,
                const std::string& text)
      : tokens_(tokens), locals_(locals), text_(text) {}

  void Run(CExpression& out) {
    // The root takes identifier 1, which counter_ already holds.
    TExprOperand root = Compile(0, static_cast<int>(tokens_.size()) - 1, 1);
    // A root that is not an operation's result gets a copy, so that some operation writes slot 0;
    // an invalid root adds nothing.
    if (root.kind != TExprOperand::kInvalid && root.kind != TExprOperand::kResult) {
      TExprOperation copy;
      copy.kind = TExprOperation::kCopy;
      copy.operands[0] = root;
      copy.operandCount = 1;
      Append(copy, 1);
    }
    // The k-th of n operations writes slot n-1-k: the root, appended last, writes slot 0.
    const int n = static_cast<int>(ops_.size());
    std::vector<int> slotOf(counter_ + 1, 0);
    // For "f(g(x))", g is appended first with identifier 2 and f last with 1. So n is 2, g writes
    // slot 1, f writes slot 0, and f's operand moves from identifier 2 to slot 1.
    for (int k = 0; k < n; ++k) slotOf[ids_[k]] = n - 1 - k;
    for (TExprOperation& op : ops_) {
      op.resultSlot = slotOf[op.resultSlot];
      for (int i = 0; i < op.operandCount; ++i)
        if (op.operands[i].kind == TExprOperand::kResult)
          op.operands[i].index = slotOf[op.operands[i].index];
    }
    out.operations = std::move(ops_);
  }

 private:
  static TExprOperand Constant(float v) {
    TExprOperand o;
    o.kind = TExprOperand::kConstant;
    o.number = v;
    return o;
  }

  static float Apply(const TExprOperator& op, float a, float b) {
    // An operator without a function yields 0, also when folding constants.
    return op.function ? op.function(a, b) : 0.0f;
  }

  int NextId() {
    // Counts every identifier handed out, including those of operands later folded away.
    if (++counter_ > kMaxIdentifier) throw CStringException("Expression Too Long:\n" + text_);
    return counter_;
  }

  TExprOperand Append(TExprOperation op, int id) {
    if (static_cast<int>(ops_.size()) >= CExpression::kMaxOperations)
      throw CStringException("Expression Too Long:\n" + text_);
    op.resultSlot = id;  // identifier for now
    ops_.push_back(op);
    ids_.push_back(id);
    TExprOperand result;
    result.kind = TExprOperand::kResult;
    result.index = id;
    return result;
  }

  bool Is(int i, int kind) const { return tokens_[i].kind == kind; }

  // The bracket closing the one at s, counting both shapes alike; -1 if none.
  int Match(int s) const {
    // Starting at s, the bracket at s itself raises depth to 1. An unbalanced range gives -1,
    // which never equals an end index.
    int depth = 0;
    for (int i = s; i < static_cast<int>(tokens_.size()); ++i) {
      if (Is(i, TExprToken::kOpen)) ++depth;
      if (Is(i, TExprToken::kClose) && --depth == 0) return i;
    }
    return -1;
  }

  TExprOperand Compile(int s, int e, int id) {
    // An empty range compiles to 0: the empty argument of "f()", or the missing right side of
    // "a+".
    if (s > e) return Constant(0.0f);
    if (Is(s, TExprToken::kOpen) && Match(s) == e) {
      // A bracket takes no identifier, so only this bounds the recursion of "((((...".
      if (++nesting_ > kMaxIdentifier) throw CStringException("Expression Too Long:\n" + text_);
      TExprOperand inside = Compile(s + 1, e - 1, id);
      --nesting_;
      return inside;
    }
    if (s == e) return Single(s);
    if (Is(s, TExprToken::kFunction) && Is(s + 1, TExprToken::kOpen) && Match(s + 1) == e)
      return Call(s, e, id);
    return Split(s, e, id);
  }

  TExprOperand Single(int s) {
    const TExprToken& token = tokens_[s];
    TExprOperand o;
    if (token.kind == TExprToken::kNumber) return Constant(NumberFromText(token.text));
    if (token.kind != TExprToken::kVariable) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "' (@%d) should be Number or Varieble", s);
      ReportError("Token '" + token.text + buf);
      return o;
    }
    std::string name = ascii::Lower(token.text);
    const auto& tasks = g_taskVariableNames;
    // Lookup order: locals, then engine variables, then input variables, then task variables. The
    // first that knows the lower-cased name wins, so a local hides an engine variable of the same
    // name.
    if (auto it = std::find(locals_.begin(), locals_.end(), name); it != locals_.end()) {
      o.kind = TExprOperand::kLocal;
      o.index = static_cast<int>(it - locals_.begin());
    } else if (const TVarBinding* b = FindVariable(name)) {
      o.kind = TExprOperand::kEngine;
      o.binding = b;
    } else if (int input = InputVariableIndex(name); input >= 0) {
      o.kind = TExprOperand::kInput;
      o.index = input;
    } else if (auto t = std::find(tasks.begin(), tasks.end(), name); t != tasks.end()) {
      o.kind = TExprOperand::kTask;
      o.index = static_cast<int>(t - tasks.begin());
    } else {
      ReportError(token.text + " can not be recognized during expression compiling");
    }
    return o;
  }

  TExprOperand Call(int s, int e, int id) {
    TExprOperation call;
    call.kind = TExprOperation::kCall;
    call.function = FindFunction(tokens_[s].text);
    // Every comma at depth 0 ends an argument, and what follows the last one is always
    // an argument: "f()" passes 0, "f(a,)" passes a and 0.
    int depth = 0, start = s + 2;
    // Each argument gets a fresh identifier. The limit is checked before the argument is compiled,
    // so one argument past kMaxOperands throws.
    auto argument = [&](int from, int to) {
      if (call.operandCount == TExprOperation::kMaxOperands)
        throw CStringException("Too Many Function Arguments:\n" + text_);
      call.operands[call.operandCount++] = Compile(from, to, NextId());
    };
    for (int i = s + 2; i <= e - 1; ++i) {
      if (Is(i, TExprToken::kOpen)) ++depth;
      if (Is(i, TExprToken::kClose)) --depth;
      if (depth == 0 && Is(i, TExprToken::kComma)) {
        argument(start, i - 1);
        start = i + 1;
      }
    }
    argument(start, e - 1);
    return Append(call, id);
  }

  // One left-to-right scan at depth 0: a looser operator takes over, an equal one takes
  // over and ends the scan, a tighter one ends it. This is the grammar.
  TExprOperand Split(int s, int e, int id) {
    int best = -9999, pos = -1, depth = 0;
    for (int i = s; i <= e; ++i) {
      if (Is(i, TExprToken::kOpen)) ++depth;
      if (Is(i, TExprToken::kClose)) --depth;
      if (depth != 0 || !Is(i, TExprToken::kOperator)) continue;
      int p = GetOperator(tokens_[i].text)->precedence;
      // For "a-b-c" the second "-" equals the best, takes over and ends the scan, so the range
      // splits into "a-b" and "c".
      if (p > best) {
        best = p;
        pos = i;
      } else {
        if (p == best) pos = i;
        break;
      }
    }
    // Reached by several tokens with no operator at depth 0, such as two numbers side by side or
    // "(a)(b)".
    if (pos < 0) throw CStringException("Expression Error");

    const TExprOperator* op = GetOperator(tokens_[pos].text);
    TExprOperation operation;
    operation.kind = TExprOperation::kOperator;
    operation.oper = op;
    if (op->form == 1) {  // prefix: whatever stands left of it is ignored
      TExprOperand a = Compile(pos + 1, e, NextId());
      if (a.kind == TExprOperand::kConstant) return Constant(Apply(*op, a.number, 0.0f));
      operation.operands[0] = a;
      operation.operandCount = 1;
      return Append(operation, id);
    }
    // The left side is compiled first, so its operations come earlier in the list than the right
    // side's.
    TExprOperand a = Compile(s, pos - 1, NextId());
    TExprOperand b = Compile(pos + 1, e, NextId());
    if (a.kind == TExprOperand::kConstant && b.kind == TExprOperand::kConstant)
      return Constant(Apply(*op, a.number, b.number));
    operation.operands[0] = a;
    operation.operands[1] = b;
    operation.operandCount = 2;
    return Append(operation, id);
  }

  // References: the compiler must not outlive the token list and text it was built from.
  const std::vector<TExprToken>& tokens_;
  std::span<const std::string> locals_;
  const std::string& text_;
  // Starts at 1 because that identifier is reserved for the root.
  int counter_ = 1;
  int nesting_ = 0;  // brackets entered by Compile
  std::vector<TExprOperation> ops_;
  // Parallel to ops_: the identifier each operation was appended with, which Run maps to a slot.
  std::vector<int> ids_;
};

}  // namespace

void SetTaskVariableNames(std::vector<std::string> names) { g_taskVariableNames = std::move(names); }

const std::vector<std::string>& TaskVariableNames() { return g_taskVariableNames; }

CExpression CompileExpression(std::string_view text, std::span<const std::string> localNames) {
  CExpression expression;
  expression.text = TrimExpressionText(text);
  if (expression.text.empty())
    // 表达式字符串为空:
    throw CStringException("\xb1\xed\xb4\xef\xca\xbd\xd7\xd6\xb7\xfb\xb4\xae\xce\xaa\xbf\xd5:\n" +
                           expression.text);
  std::vector<TExprToken> tokens = Lex(expression.text);
  if (!Classify(tokens, localNames))
    // 表达式词法分析出错:
    throw CStringException(
        "\xb1\xed\xb4\xef\xca\xbd\xb4\xca\xb7\xa8\xb7\xd6\xce\xf6\xb3\xf6\xb4\xed:\n" +
        expression.text);
  RangeCompiler(tokens, localNames, expression.text).Run(expression);
  // Runs only after Run has turned the identifiers into slots.
  expression.Prepare();
  return expression;
}

}  // namespace expr
