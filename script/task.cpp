#include "script/task.h"

#include <cmath>
#include <limits>

#include "shell/report.h"
#include "data/config_file.h"
#include "script/command.h"
#include "script/expr/inputs.h"
#include "script/expr/variables.h"
#include "script/messages.h"
#include "platform/ascii.h"

namespace script {
namespace {
TScriptTask* g_task = nullptr;
TScriptThread* g_thread = nullptr;

}  // namespace

static void CopyValue(const TScriptValue& v, TScriptArg& slot) {
  if (v.type == 0) {
    slot.kind = TScriptArg::kNumber;
    slot.number = v.number;
  } else {
    slot.kind = TScriptArg::kText;
    slot.text = v.text;
  }
}

static const TScriptValue& InputValue(const TScriptRunner& r, int index) {
  static const TScriptValue kNoValue{0, expr::kNoInputValue, {}};
  std::span<const TScriptValue> table = r.inputs.empty() ? std::span<const TScriptValue>(expr::globalInputs)
                                                         : std::span<const TScriptValue>(r.inputs);
  return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : kNoValue;
}

// The call slots of a command from the instruction's arguments; an empty argument of
// the kind any writes nothing.
static void FillCallSlots(const TScriptInstruction& ins, TScriptRunner& r, TScriptFrame& frame) {
  TScriptArg* slots = ins.command->slots.data();
  for (int i = 0; i < ins.argCount; ++i) {
    const TScriptArg& a = ins.slots[i];
    TScriptArg& s = slots[i];
    switch (a.kind) {
      case TScriptArg::kInteger: s.kind = TScriptArg::kInteger; s.integer = a.integer; break;
      case TScriptArg::kNumber: s.kind = TScriptArg::kNumber; s.number = a.number; break;
      case TScriptArg::kExpression:
        s.kind = TScriptArg::kNumber;
        s.number = a.tree ? a.tree->run(*a.tree, frame) : a.expression->Run(frame.expr);
        break;
      case TScriptArg::kText: s.kind = TScriptArg::kText; s.text = a.text; break;
      case TScriptArg::kLocal:
        if (static_cast<std::size_t>(a.integer) < r.locals.size()) CopyValue(r.locals[a.integer], s);
        break;
      case TScriptArg::kInput: CopyValue(InputValue(r, a.integer), s); break;
      default: break;
    }
  }
}

TScriptTask* CurrentTask() { return g_task; }
TScriptThread* CurrentThread() { return g_thread; }

void SlotsToValues(const TScriptArg* slots, int count, std::vector<TScriptValue>& out) {
  out.assign(static_cast<std::size_t>(std::max(count, 0)), TScriptValue{});
  for (int i = 0; i < count; ++i) {
    if (slots[i].kind == TScriptArg::kNumber) {
      out[i].number = slots[i].number;
    } else if (slots[i].kind == TScriptArg::kText) {
      out[i].type = 1;
      out[i].text = slots[i].text;
    }
  }
}

}  // namespace script

void TScriptTask::Bind(TScript* bound) {
  script = bound;
  std::size_t n = bound ? bound->taskVariableNames.size() : 0;
  taskVariables.resize(std::max<std::size_t>(n, 1), 0.0f);
}

TScriptThread* TScriptTask::AddThread(std::string_view threadName, TScriptFunction* function,
                                      std::span<const TScriptValue> inputs) {
  auto thread = std::make_unique<TScriptThread>();
  thread->name = threadName;
  thread->running = true;
  if (function) {
    TScriptRunner& r = thread->stack.emplace_back();
    r.function = function;
    r.locals.resize(function->localNames.size());
    r.inputs.assign(inputs.begin(), inputs.end());
  }
  threads.push_back(std::move(thread));
  return threads.back().get();
}

TScriptThread* TScriptTask::RaiseEvent(int eventIndex, std::string_view threadName,
                                       std::span<const TScriptValue> inputs) {
  if (!script || eventIndex < 0 || eventIndex >= kEventCount || !script->events[eventIndex]) return nullptr;
  return AddThread(threadName, script->events[eventIndex], inputs);
}

TScriptThread* TScriptTask::FindThread(std::string_view threadName) {
  if (threadName.empty()) return nullptr;
  for (auto& t : threads)
    if (ascii::EqualNoCase(t->name, threadName)) return t.get();
  return nullptr;
}

void TScriptTask::KillThread(std::string_view threadName) {
  if (threadName.empty()) return;
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(threads.size()); ++i) {
    if (!ascii::EqualNoCase(threads[i]->name, threadName)) continue;
    if (threads[i].get() == script::g_thread) {
      runningKilled_ = true;
      dying_.push_back(std::move(threads[i]));  // its runner is still on the C++ stack
    }
    threads.erase(threads.begin() + i);
    if (i <= visit_) --visit_;
    return;
  }
}

void TScriptTask::Clear() {
  for (auto& t : threads)
    if (t.get() == script::g_thread) {
      runningKilled_ = true;
      dying_.push_back(std::move(t));
    }
  threads.clear();
  visit_ = -1;
}

void TScriptTask::Tick() {
  if (!enabled) return;
  TScriptTask* outerTask = script::g_task;
  TScriptThread* outerThread = script::g_thread;
  std::ptrdiff_t outerVisit = visit_;
  script::g_task = this;
  for (visit_ = 0; visit_ < static_cast<std::ptrdiff_t>(threads.size()); ++visit_) {
    TScriptThread* thread = threads[visit_].get();
    script::g_thread = thread;
    runningKilled_ = false;
    RunResult result = Run(*thread);
    if (result == RunResult::kFinished) {
      threads.erase(threads.begin() + visit_);
      --visit_;
    }
  }
  runningKilled_ = false;
  dying_.clear();
  visit_ = outerVisit;
  script::g_task = outerTask;
  script::g_thread = outerThread;
}

TScriptTask::RunResult TScriptTask::Run(TScriptThread& thread) {
  if (!thread.running) return RunResult::kAlive;
  if (--thread.wait > 0) return RunResult::kAlive;
  std::vector<TScriptRunner>& stack = thread.stack;
  while (!stack.empty()) {
    TScriptRunner& r = stack.back();
    TScriptFunction& f = *r.function;
    if (f.code.size() != f.instructions.size() + 1) script::LowerFunction(f);  // built by hand
    std::span<const TScriptValue> inputs =
        r.inputs.empty() ? std::span<const TScriptValue>(expr::globalInputs) : std::span<const TScriptValue>(r.inputs);
    TScriptFrame frame;
    frame.locals = r.locals.data();
    frame.expr.locals = r.locals.data();
    frame.expr.localCount = static_cast<std::uint32_t>(r.locals.size());
    frame.expr.inputs = inputs.data();
    frame.expr.inputCount = static_cast<std::uint32_t>(inputs.size());
    frame.jumped = r.jumped;
    const int count = static_cast<int>(f.instructions.size());
    for (;;) {
      // Commands may rebind the task, which resizes its variables.
      frame.taskVars = taskVariables.data();
      frame.expr.taskVars = taskVariables.data();
      frame.taskVarCount = frame.expr.taskVarCount = static_cast<std::uint32_t>(taskVariables.size());
      const TScriptOp* op = &f.code[std::min(r.index + 1, count)];
      do op = op->run(*op, frame);
      while (op);

      r.jumped = frame.jumped;
      r.index = frame.exitIndex;
      if (frame.exit == TScriptFrame::kWait) {
        thread.wait = frame.waitSteps;
        return RunResult::kAlive;
      }
      if (frame.exit == TScriptFrame::kReturn) {
        stack.pop_back();
        break;
      }
      const TScriptInstruction& ins = f.instructions[frame.exitIndex];
      const std::size_t depth = stack.size();
      script::FillCallSlots(ins, r, frame);
      ins.command->handler(ins.command->slots.data(), ins.argCount);
      if (runningKilled_) return RunResult::kKilled;
      // The same runner on top (no call pushed one): go on with this frame.
      if (stack.size() != depth || &stack.back() != &r) break;
    }
  }
  return RunResult::kFinished;
}
