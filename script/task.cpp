#include "script/task.h"

#include <cmath>
#include <limits>

#include "app/report.h"
#include "data/config_file.h"
#include "script/command.h"
#include "script/expr/inputs.h"
#include "script/expr/variables.h"
#include "script/messages.h"

namespace script {
namespace {
TScriptTask* g_task = nullptr;
TScriptThread* g_thread = nullptr;

}  // namespace

static int WaitSteps(float v) {
  if (!(v >= 1.0f)) return 0;  // also NaN
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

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
static void FillCallSlots(const TScriptInstruction& ins, TScriptRunner& r, const TExprContext& ctx) {
  TScriptArg* slots = ins.command->slots.data();
  for (int i = 0; i < ins.argCount; ++i) {
    const TScriptArg& a = ins.slots[i];
    TScriptArg& s = slots[i];
    switch (a.kind) {
      case TScriptArg::kInteger: s.kind = TScriptArg::kInteger; s.integer = a.integer; break;
      case TScriptArg::kNumber: s.kind = TScriptArg::kNumber; s.number = a.number; break;
      case TScriptArg::kExpression:
        s.kind = TScriptArg::kNumber;
        s.number = a.expression->Evaluate(ctx);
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
    if (cfg::EqualNoCase(t->name, threadName)) return t.get();
  return nullptr;
}

void TScriptTask::KillThread(std::string_view threadName) {
  if (threadName.empty()) return;
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(threads.size()); ++i) {
    if (!cfg::EqualNoCase(threads[i]->name, threadName)) continue;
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
    const TScriptInstruction* code = r.function->instructions.data();
    const int count = static_cast<int>(r.function->instructions.size());
    const TExprContext ctx{r.locals, r.inputs, taskVariables};
    for (;;) {
      const int i = ++r.index;
      if (i >= count) {
        stack.pop_back();
        break;
      }
      const TScriptInstruction& ins = code[i];
      const TScriptArg* slots = ins.slots.data();
      switch (ins.kind) {
        case kStmtAssign: {
          r.jumped = false;
          const TScriptArg& dst = slots[0];
          const TScriptArg& src = slots[1];
          if (dst.kind == TScriptArg::kLocalText) {
            TScriptValue& v = r.locals[dst.integer];
            v.type = 1;
            v.text = src.text;
            continue;
          }
          float value = src.kind == TScriptArg::kExpression ? src.expression->Evaluate(ctx) : src.number;
          switch (dst.kind) {
            case TScriptArg::kLocal: {
              TScriptValue& v = r.locals[dst.integer];
              v.type = 0;
              v.number = value;
              break;
            }
            case TScriptArg::kTaskVar:
              if (static_cast<std::size_t>(dst.integer) < taskVariables.size()) taskVariables[dst.integer] = value;
              break;
            case TScriptArg::kEngineVar:
              if (expr::IsReadOnly(*dst.binding))
                script::SendLink(script::msg::ReadOnlyVariable());
              else
                expr::WriteVariable(*dst.binding, value);
              break;
            default:
              break;
          }
          continue;
        }
        case kStmtWait: {
          r.jumped = false;
          int steps = script::WaitSteps(slots[0].expression->Evaluate(ctx));
          if (steps > 0) {
            thread.wait = steps;
            return RunResult::kAlive;
          }
          continue;
        }
        case kStmtCall:
          r.jumped = false;
          script::FillCallSlots(ins, r, ctx);
          ins.command->handler(ins.command->slots.data(), ins.argCount);
          if (runningKilled_) return RunResult::kKilled;
          break;  // the stack may have changed: take its top again
        case kStmtIf:
          r.jumped = false;
          if (slots[1].expression->Evaluate(ctx) == 0.0f) {
            r.index = slots[1].integer - 1;
            r.jumped = true;
          }
          continue;
        case kStmtElseIf:
          if (!r.jumped) {
            r.index = slots[2].integer;
            r.jumped = true;
          } else if (slots[1].expression->Evaluate(ctx) == 0.0f) {
            r.index = slots[1].integer - 1;
          }
          continue;
        case kStmtWhile:
          if (slots[1].expression->Evaluate(ctx) == 0.0f) {
            r.index = slots[1].integer - 1;
            r.jumped = true;
          }
          continue;
        case kStmtElse:
        case kStmtGoto:
        case kStmtContinue:
        case kStmtBreak:
          r.index = slots[0].integer - 1;
          r.jumped = true;
          continue;
        case kStmtEnd:
          if (slots[0].kind == TScriptArg::kInteger) {
            r.index = slots[0].integer - 1;
            r.jumped = true;
          }
          continue;
        case kStmtReturn:
          stack.pop_back();
          break;
        default:
          continue;
      }
      break;
    }
  }
  return RunResult::kFinished;
}
