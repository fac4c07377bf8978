// fuzz-deps: orvane_input
// Fuzzes the reader of input replay files (--replay): a file that decodes must encode
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  input::Replay replay;
  std::string error;
  if (input::DecodeReplay(bytes, replay, error) && input::EncodeReplay(replay) != bytes) std::abort();
  return 0;
}
