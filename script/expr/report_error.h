// The expression engine's error reports: a box captioned "global"
// (report::GlobalMessage). Tests collect them with report::SetSink.
#pragma once
#include <string_view>

namespace expr {

void ReportError(std::string_view text);

}  // namespace expr
