/*
 * Sends expression-engine error texts through a replaceable function pointer. Passing null to
 * SetErrorSink puts back the default, which forwards to report::GlobalMessage.
 */
#include "script/expr/error_sink.h"
#include "shell/report.h"

namespace expr {
namespace {

void DefaultSink(std::string_view text) { report::GlobalMessage(text); }
ErrorSink g_sink = DefaultSink;

}  // namespace

void ReportError(std::string_view text) { g_sink(text); }

ErrorSink SetErrorSink(ErrorSink sink) {
  ErrorSink previous = g_sink;
  g_sink = sink ? sink : DefaultSink;
  return previous;
}

}  // namespace expr
