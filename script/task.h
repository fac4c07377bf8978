// Running scripts: a task per object, named cooperative threads, each a call stack of
// runners. Owners tick their tasks once per logic step and raise events on them.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/expr/value.h"
#include "script/script.h"

// One active function of a thread. Its locals are numbers, 4 bytes each; a local that the
// function ever assigns a text also has a text entry (see TScriptFunction::textSlots),
// and its number reads 0 while it holds text.
struct TScriptRunner {
  TScriptRunner() = default;
  // frame points into the vectors' buffers, which a move keeps and a copy would not.
  TScriptRunner(TScriptRunner&&) = default;
  TScriptRunner& operator=(TScriptRunner&&) = default;
  TScriptRunner(const TScriptRunner&) = delete;
  TScriptRunner& operator=(const TScriptRunner&) = delete;

  std::vector<float> numbers;       // one per local name of the function
  std::vector<TScriptValue> texts;  // one per local that can hold text; type 1 = holds it
  std::vector<TScriptValue> inputs;  // empty: the global input table is read
  TScriptFunction* function = nullptr;
  // What its ops read and write, kept from one resume to the next; frame.jumped is the
  // flag set by a jump and cleared by if, wait, command and assignment, frame.resume
  // the op where it goes on.
  TScriptFrame frame;

  // Fresh locals for function (lowering it first if it was built by hand), inputs copied.
  void Start(TScriptFunction* f, std::span<const TScriptValue> in);
  // Local i as a command argument or input value sees it (number or text).
  bool HoldsText(int i) const {
    int slot = function->textSlots.empty() ? -1 : function->textSlots[i];
    return slot >= 0 && texts[slot].type == 1;
  }
};

struct TScriptThread {
  std::vector<TScriptRunner> stack;  // back() is the running function
  std::string name;
  bool running = false;  // false: paused
  int wait = 0;          // steps still to wait
};

class TScriptTask {
 public:
  // The script becomes the bound one; task variables grow to its names (at least one),
  // keeping the values that already exist.
  void Bind(TScript* bound);
  // Starts a thread on an event function; nullptr when the script lacks it. It runs at
  // the next tick, or later in this tick when the task is being ticked.
  TScriptThread* RaiseEvent(int eventIndex, std::string_view threadName,
                            std::span<const TScriptValue> inputs = {});
  // Appends a running thread with one runner for function (none: an empty stack).
  TScriptThread* AddThread(std::string_view threadName, TScriptFunction* function,
                           std::span<const TScriptValue> inputs = {});
  // Runs every thread until it waits, pauses or ends.
  void Tick();
  // Removes all threads.
  void Clear();
  // First thread of that name (any letter case); an empty name matches none.
  TScriptThread* FindThread(std::string_view threadName);
  // Removes the first thread of that name at once; a running thread stops safely.
  void KillThread(std::string_view threadName);

  std::vector<std::unique_ptr<TScriptThread>> threads;
  std::string name;
  bool enabled = true;
  TScript* script = nullptr;
  std::vector<float> taskVariables = std::vector<float>(1, 0.0f);

 private:
  enum class RunResult { kAlive, kFinished, kKilled };
  bool Step(TScriptRunner& r);
  // Tick's loop; the profiled form also tells the profiler what runs (script/profiler.h).
  template <bool kProfiled>
  void TickThreads();
  int ProfileResume(const TScriptThread& thread) const;
  [[gnu::cold, gnu::noinline]] void AnswerLongStep(const TScriptRunner& r, const TScriptOp& op) const;
  // Goes on with a thread whose top runner left at a command call or a return.
  template <bool kProfiled>
  RunResult Run(TScriptThread& thread);

  std::ptrdiff_t visit_ = -1;  // index of the thread being run during Tick
  bool runningKilled_ = false;
  std::vector<std::unique_ptr<TScriptThread>> dying_;  // killed while running
};

namespace script {

// Set only while a task is ticked.
TScriptTask* CurrentTask();
TScriptThread* CurrentThread();

// The 32 values event raisers fill before raising an event with inputs.
inline std::array<TScriptValue, 32> commandArgs{};

// Converts call slots to input values: numbers and texts; other kinds give the number 0.
void SlotsToValues(const TScriptArg* slots, int count, std::vector<TScriptValue>& out);

}  // namespace script
