// fuzz-deps: orvane_model
// Posture files: any bytes as the text of a posture file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/config_file.h"
#include "model/object3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ConfigFile f;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Using <= gives a final empty line after a trailing '\n', and a single empty line for empty
  // input. No '\r' is stripped, and a line longer than kMaxLine ends the reading.
  for (size_t pos = 0; pos <= text.size();) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    if (nl - pos > cfg::kMaxLine) break;
    f.lines.emplace_back(text, pos, nl - pos);
    pos = nl + 1;
  }
  std::vector<TPosture> postures;
  // The code aborts only on a successful parse that returns no postures or more than kMaxPostures.
  if (ParsePostures(f, postures) && (postures.empty() || postures.size() > static_cast<size_t>(kMaxPostures)))
    std::abort();
  return 0;
}
