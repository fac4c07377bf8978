// A logic step that runs too long. A watchdog on another thread asks; the interpreter
// answers at the next statement it starts, on the main thread, where it can safely say
// which thread, function and file line it is running. The step then goes on: a loop
// that never waits keeps the game inside one step, and the game maker learns where.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace script {

struct LongStep {
  std::uint32_t count = 0;      // long steps reported in this run; 0: none yet
  std::uint32_t elapsedMs = 0;  // how long the step had run when it was reported
  std::string file;             // the script file as the game names it (GBK), may be empty
  int line = 0;                 // the statement's line, from 1; 0: the function's end
  std::string function;
  std::string thread;           // may be empty (threads of some events have no name)
  std::string task;             // may be empty
};

// The pending request's elapsed time, 0 when there is none. The interpreter reads it
// before each op chain it starts, so it is a plain relaxed load.
inline std::atomic<std::uint32_t> longStepRequest{0};

// Any thread: asks the interpreter to report where it is; elapsedMs is how long the
// step has run (at least 1).
void RequestLongStepReport(std::uint32_t elapsedMs);
// Drops a request no script has answered (the step ended in engine code); the main
// loop calls it when a step begins and ends, so a late request never names the next
// step's first statement.
inline void CancelLongStepReport() { longStepRequest.store(0, std::memory_order_relaxed); }
// Main thread: the last long step reported (for a developer overlay).
const LongStep& LastLongStep();
// The report after "Long step: ": file:line, function, thread, task and time (GBK).
std::string LongStepText(const LongStep& step);

// Main thread, when longStepRequest is set: takes the request, fills LastLongStep and
// sends the report over the debug link and to standard error.
void AnswerLongStep(std::string_view file, int line, std::string_view function, std::string_view thread,
                    std::string_view task);

}  // namespace script
