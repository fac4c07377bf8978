/*
 * Forwards each expression-engine error text unchanged to report::GlobalMessage.
 */
#include "script/expr/report_error.h"

#include "shell/report.h"

namespace expr {

void ReportError(std::string_view text) { report::GlobalMessage(text); }

}  // namespace expr
