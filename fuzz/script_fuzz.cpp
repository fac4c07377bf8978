// The script compiler on any text: loading only, with the whole script API registered as
// the game registers it. Load errors are answers, not failures; crashes, hangs and
// sanitizer reports are.
// fuzz-deps: orvane_script
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "script/compiler.h"
#include "script/host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  static const bool ready = [] {
    fuzz::ScratchRoot();
    script_host::RegisterApi();
    return true;
  }();
  (void)ready;
  // Lines as the reader gives them: split at "\n", a "\r" before it dropped.
  std::vector<std::string> lines;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t pos = 0; pos <= text.size();) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 511) break;
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  TScript script;
  script::LoadScriptText(script, lines, "fuzz.script");
  return 0;
}
