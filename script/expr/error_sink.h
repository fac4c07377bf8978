// Where the expression engine sends its error reports. By default a box captioned
// "global" (report::GlobalMessage); tests swap in a collector.
#pragma once
#include <string_view>

namespace expr {

using ErrorSink = void (*)(std::string_view text);

void ReportError(std::string_view text);
// Returns the previous sink; nullptr restores the default.
ErrorSink SetErrorSink(ErrorSink sink);

}  // namespace expr
