// ReportMsg and the thread commands: the script engine's own command handlers.
#include <cstdio>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "shell/report.h"
#include "script/api_handlers.h"
#include "script/expr/report_error.h"
#include "script/expr/variables.h"
#include "script/messages.h"
#include "script/task.h"

namespace script_api {
namespace {

// Joins the slots into one text, each value followed by a comma, and sends it as a link message.
// An integer 3 and a text ab give "3,ab,", trailing comma kept. A slot of any other kind adds only
// its comma.
void ReportMsg(TScriptArg* slots, int count) {
  // Reused across calls, so it is cleared before each message is built.
  static std::string text;
  text.clear();
  char number[64];
  for (int i = 0; i < count; ++i) {
    const TScriptArg& s = slots[i];
    if (s.kind == TScriptArg::kInteger) {
      std::snprintf(number, sizeof number, "%d", s.integer);
      text += number;
    } else if (s.kind == TScriptArg::kNumber) {
      text += cfg::FloatToText(s.number);
    } else if (s.kind == TScriptArg::kText) {
      text += s.text;
    }
    text += ',';
  }
  script::SendLink(text);
}

// Input values handed to a new runner: the call slots from position first on.
std::span<const TScriptValue> InputsFrom(TScriptArg* slots, int count, int first) {
  // The returned span points into this one static vector, so it holds only until the next call,
  // and each caller hands it on at once. With no slots from first on, the span is empty and the
  // vector is left untouched.
  static std::vector<TScriptValue> values;
  if (count <= first) return {};
  script::SlotsToValues(slots + first, count - first, values);
  return values;
}

void StartThread(TScriptArg* slots, int count) {
  TScriptTask* task = script::CurrentTask();
  if (!task) return;
  // Like every handler, reads its slots whatever the count (missing ones keep old values).
  const std::string& threadName = slots[0].text;
  const std::string& functionName = slots[1].text;
  // A name already taken is refused with a link message before any function lookup, and no thread
  // is added.
  if (task->FindThread(threadName)) {
    script::SendLink(script::msg::ThreadAddFailed() + threadName + ":" + functionName);
    return;
  }
  // A task without a script finds no function.
  TScriptFunction* function = task->script ? task->script->FindFunction(functionName) : nullptr;
  if (!function) expr::ReportError(task->name + script::msg::ScriptNotFound() + functionName);
  task->AddThread(threadName, function, InputsFrom(slots, count, 2));
  if (!function) expr::ReportError(script::msg::ThreadTopFailed());
}

void CallFunction(TScriptArg* slots, int count) {
  TScriptTask* task = script::CurrentTask();
  if (!task) return;
  const std::string& functionName = slots[0].text;
  TScriptFunction* function = task->script ? task->script->FindFunction(functionName) : nullptr;
  if (!function) {
    expr::ReportError(task->name + script::msg::CallNotFound() + functionName);
    return;
  }
  TScriptThread* thread = script::CurrentThread();
  if (!thread) {
    expr::ReportError(script::msg::CallRunnerFailed());
    return;
  }
  std::span<const TScriptValue> inputs = InputsFrom(slots, count, 1);
  // Pushes a new frame onto the current thread's stack rather than adding a thread.
  thread->stack.emplace_back().Start(function, inputs);
}

// The thread named by the first slot in the current task; null when there is no task or no such
// thread. Pause, continue and check all go through it.
TScriptThread* Named(TScriptArg* slots, int count) {
  TScriptTask* task = script::CurrentTask();
  (void)count;
  return task ? task->FindThread(slots[0].text) : nullptr;
}

void PauseThread(TScriptArg* slots, int count) {
  // Only the running flag changes; an unknown name does nothing.
  if (TScriptThread* t = Named(slots, count)) t->running = false;
}

void ContinueThread(TScriptArg* slots, int count) {
  if (TScriptThread* t = Named(slots, count)) t->running = true;
}

void KillThread(TScriptArg* slots, int count) {
  (void)count;
  if (TScriptTask* task = script::CurrentTask()) task->KillThread(slots[0].text);
}

void CheckThread(TScriptArg* slots, int count) {
  if (!script::CurrentTask()) return;
  // The answer goes to the first result: 1 when the named thread exists, 0 otherwise. With no task
  // the result is left as it was.
  expr::results[0] = Named(slots, count) ? 1.0f : 0.0f;
}

// The script command names and their handlers, exposed through CoreHandlers.
constexpr CommandHandlerEntry kCommands[] = {
    {"ReportMsg", &ReportMsg},         {"CallFunction", &CallFunction},
    {"StartThread", &StartThread},     {"PauseThread", &PauseThread},
    {"ContinueThread", &ContinueThread}, {"KillThread", &KillThread},
    {"CheckThread", &CheckThread},
};

}  // namespace

const HandlerTable& CoreHandlers() {
  // Built once, on the first call.
  static const HandlerTable table{Owner::Script, kCommands, {}, {}};
  return table;
}

}  // namespace script_api
