// The script check (orvane --check) on arbitrary script text: every function compiled
// whatever errors come before, findings collected, nothing shown. Must never crash,
// hang or leak, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "script/compiler.h"
#include "script/host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool registered = [] {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    script_host::RegisterApi();
    return true;
  }();
  (void)registered;
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else if (lines.back().size() < 511) {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  TScript script;
  std::vector<script::Diagnostic> findings;
  script::CheckScriptText(script, lines, "fuzz.script", findings);
  return 0;
}
