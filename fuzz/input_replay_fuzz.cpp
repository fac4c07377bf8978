// fuzz-deps: orvane_app
// Fuzzes the parser of recorded input files (--input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ReplayEvent> events;
  std::string error;
  ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size), events, error);
  return 0;
}
