/*
 * Records where the main thread is when a long-step request is pending, and reports it.
 * RequestLongStepReport may be called from any thread and only stores a nonzero elapsed time in
 * longStepRequest. AnswerLongStep runs on the main thread: it swaps the request back to 0, so each
 * request is answered at most once, fills the file-local g_last that LastLongStep returns, and
 * sends the LongStepText report to standard error and over the debug link.
 */
#include "script/long_step.h"

#include <cstdio>

#include "platform/text.h"
#include "shell/report.h"

namespace script {
namespace {
LongStep g_last;
}  // namespace

void RequestLongStepReport(std::uint32_t elapsedMs) {
  // 0 means "no request", so an elapsed time of 0 is raised to 1 to still count as a request.
  longStepRequest.store(elapsedMs > 0 ? elapsedMs : 1, std::memory_order_relaxed);
}

const LongStep& LastLongStep() { return g_last; }

std::string LongStepText(const LongStep& step) {
  std::string text = step.file.empty() ? std::string("(script without a file)") : step.file;
  if (step.line > 0) text.append(":").append(std::to_string(step.line));
  else text += ": end of function";
  text += ", function " + step.function;
  if (!step.thread.empty()) text += ", thread " + step.thread;
  if (!step.task.empty()) text += ", task " + step.task;
  char seconds[32];
  // One decimal of seconds, e.g. 2500 ms prints "2.5".
  std::snprintf(seconds, sizeof seconds, "%.1f", step.elapsedMs / 1000.0);
  return text + " (the step has run " + seconds + " s and goes on)";
}

void AnswerLongStep(std::string_view file, int line, std::string_view function, std::string_view thread,
                    std::string_view task) {
  std::uint32_t elapsed = longStepRequest.exchange(0, std::memory_order_relaxed);
  if (elapsed == 0) return;
  g_last.count += 1;
  g_last.elapsedMs = elapsed;
  g_last.file = file;
  g_last.line = line;
  g_last.function = function;
  g_last.thread = thread;
  g_last.task = task;
  std::string where = LongStepText(g_last);
  // The text is GBK, so it is converted to UTF-8 before it goes to standard error.
  std::fprintf(stderr, "orvane: long step: %s\n", platform::GbkToUtf8(where).c_str());
  std::fflush(stderr);
  report::LinkMessage("Long step: " + where);
  report::PumpLink();  // the loop that pumps it is stuck in this step
}

}  // namespace script
