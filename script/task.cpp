#include "script/task.h"

#include <cmath>
#include <limits>

#include "shell/report.h"
#include "data/config_file.h"
#include "script/command.h"
#include "script/expr/inputs.h"
#include "script/expr/variables.h"
#include "script/long_step.h"
#include "script/messages.h"
#include "platform/ascii.h"
#include "script/profiler.h"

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

static void CopyLocal(const TScriptRunner& r, int i, TScriptArg& slot) {
  if (r.HoldsText(i)) {
    slot.kind = TScriptArg::kText;
    slot.text = r.texts[r.function->textSlots[i]].text;
  } else {
    slot.kind = TScriptArg::kNumber;
    slot.number = r.numbers[i];
  }
}

// The call slots of a command from the instruction's arguments; an empty argument of
// the kind any writes nothing. Inlined into both forms of Run, as into the one Run there
// was before the profiler: it is the body of every command call.
[[gnu::always_inline]] static inline void FillCallSlots(const TScriptInstruction& ins, TScriptRunner& r,
                                                         TScriptFrame& frame) {
  TScriptArg* slots = ins.command->slots.data();
  for (int i = 0; i < ins.argCount; ++i) {
    const TScriptArg& a = ins.slots[i];
    TScriptArg& s = slots[i];
    switch (a.kind) {
      case TScriptArg::kInteger: s.kind = TScriptArg::kInteger; s.integer = a.integer; break;
      case TScriptArg::kNumber: s.kind = TScriptArg::kNumber; s.number = a.number; break;
      case TScriptArg::kExpression:
        s.kind = TScriptArg::kNumber;
        s.number = a.tree->run(*a.tree, frame);  // lowering gives every argument expression its tree
        break;
      case TScriptArg::kText: s.kind = TScriptArg::kText; s.text = a.text; break;
      case TScriptArg::kLocal:
        if (a.integer >= 0 && static_cast<std::size_t>(a.integer) < r.numbers.size()) CopyLocal(r, a.integer, s);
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

void TScriptRunner::Start(TScriptFunction* f, std::span<const TScriptValue> in) {
  if (f->code.size() != f->instructions.size() + 1) script::LowerFunction(*f);  // built by hand
  function = f;
  numbers.assign(f->localNames.size(), 0.0f);
  texts.assign(static_cast<std::size_t>(f->textLocalCount), TScriptValue{});
  inputs.assign(in.begin(), in.end());
  frame = TScriptFrame{};
  frame.resume = f->code.data();
  frame.locals = numbers.data();
  frame.localCount = static_cast<std::uint32_t>(numbers.size());
  frame.texts = texts.data();
  std::span<const TScriptValue> table = inputs.empty() ? std::span<const TScriptValue>(expr::globalInputs)
                                                       : std::span<const TScriptValue>(inputs);
  frame.inputs = table.data();
  frame.inputCount = static_cast<std::uint32_t>(table.size());
}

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
  if (function) thread->stack.emplace_back().Start(function, inputs);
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

// Runs the top runner's ops from where it resumes to the op that leaves (which notes
// where it goes on); true when that op is a wait.
inline bool TScriptTask::Step(TScriptRunner& r) {
  TScriptFrame& frame = r.frame;
  // Commands may rebind the task, which resizes its variables.
  frame.taskVars = taskVariables.data();
  frame.taskVarCount = static_cast<std::uint32_t>(taskVariables.size());
  const TScriptOp* op = frame.resume;
  // Every loop comes back here (a jump backward returns to this loop, or ends at an op
  // that leaves and comes back through Run), so a step stuck in a script is seen here.
  do {
    if (script::longStepRequest.load(std::memory_order_relaxed)) [[unlikely]]
      AnswerLongStep(r, *op);
    op = op->run(*op, frame);
  } while (op);
  return frame.exit == TScriptFrame::kWait;
}

// Says where this task is while its step runs too long: the thread whose running
// function is r, at op.
void TScriptTask::AnswerLongStep(const TScriptRunner& r, const TScriptOp& op) const {
  static const std::string kNone;
  const std::string* thread = &kNone;
  for (const auto& t : threads)
    if (!t->stack.empty() && &t->stack.back() == &r) thread = &t->name;
  // A runner's function is one of the bound script's, unless a command rebound the task.
  const std::string* file = &kNone;
  if (script && !script->functions.empty() && r.function >= &script->functions.front() &&
      r.function <= &script->functions.back())
    file = &script->file;
  std::string_view taskName = name.empty() && script ? std::string_view(script->name) : std::string_view(name);
  script::AnswerLongStep(*file, op.instruction ? op.instruction->line : 0, r.function->name, *thread, taskName);
}

void TScriptTask::Tick() {
  if (!enabled) return;
  if (profiler::g_on) [[unlikely]] TickThreads<true>();
  else TickThreads<false>();
}

// The profiler's view of a thread about to go on: every function on its stack runs
// again; the bottom one starts when the thread is new (a resumed thread goes on after a
// wait, never at its first op).
int TScriptTask::ProfileResume(const TScriptThread& thread) const {
  const int depth = profiler::Depth();
  const std::string& file = script && !script->file.empty() ? script->file : name;
  for (const TScriptRunner& r : thread.stack) {
    const bool starts = thread.stack.size() == 1 && r.frame.resume == r.function->code.data();
    profiler::EnterFunction(r.function, file, r.function->name, starts);
  }
  return depth;
}

template <bool kProfiled>
void TScriptTask::TickThreads() {
  TScriptTask* outerTask = script::g_task;
  TScriptThread* outerThread = script::g_thread;
  std::ptrdiff_t outerVisit = visit_;
  script::g_task = this;
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(threads.size()); ++i) {
    TScriptThread& thread = *threads[i];
    // Paused and waiting threads cost a look at two fields.
    if (!thread.running || --thread.wait > 0) continue;
    [[maybe_unused]] int depth = 0;
    if constexpr (kProfiled) depth = ProfileResume(thread);
    // The common case inline: the thread runs until it waits again. Ops call no
    // commands, so the current thread and the visit index matter only below.
    if (!thread.stack.empty()) {
      TScriptRunner& top = thread.stack.back();
      if (Step(top)) {
        thread.wait = top.frame.waitSteps;
        if constexpr (kProfiled) profiler::LeaveTo(depth);
        continue;
      }
    }
    script::g_thread = &thread;
    visit_ = i;
    RunResult result = Run<kProfiled>(thread);
    if constexpr (kProfiled) profiler::LeaveTo(depth);
    i = visit_;  // a command may have removed threads before this one
    if (result == RunResult::kFinished) {
      threads.erase(threads.begin() + i);
      --i;
    }
  }
  runningKilled_ = false;
  dying_.clear();
  visit_ = outerVisit;
  script::g_task = outerTask;
  script::g_thread = outerThread;
}

// Kept out of the tick loop, as it was before the profiler: the loop stays small.
template <bool kProfiled>
[[gnu::noinline]] TScriptTask::RunResult TScriptTask::Run(TScriptThread& thread) {
  std::vector<TScriptRunner>& stack = thread.stack;
  // The top runner has left at a command call or a return (or the stack is empty).
  while (!stack.empty()) {
    TScriptRunner& r = stack.back();
    TScriptFrame& frame = r.frame;
    if (frame.exit == TScriptFrame::kReturn) {
      stack.pop_back();
      if constexpr (kProfiled) profiler::LeaveTo(profiler::Depth() - 1);
    } else {
      const TScriptInstruction& ins = *frame.exitOp->instruction;
      script::FillCallSlots(ins, r, frame);
      runningKilled_ = false;
      [[maybe_unused]] const std::size_t before = stack.size();
      ins.command->handler(ins.command->slots.data(), ins.argCount);
      if (runningKilled_) return RunResult::kKilled;
      if constexpr (kProfiled) {
        if (stack.size() > before) {  // a call: the callee starts
          const std::string& file = script && !script->file.empty() ? script->file : name;
          profiler::EnterFunction(stack.back().function, file, stack.back().function->name, true);
        }
      }
    }
    if (stack.empty()) break;
    TScriptRunner& top = stack.back();
    if (Step(top)) {
      thread.wait = top.frame.waitSteps;
      return RunResult::kAlive;
    }
  }
  return RunResult::kFinished;
}
