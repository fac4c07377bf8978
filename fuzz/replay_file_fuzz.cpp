// fuzz-deps: orvane_input
// Fuzzes the reader of input replay files (--replay): a file that decodes must encode
// to bytes that decode to the same replay. (Not to the same bytes: a format 1 file is
// written again as format 2, and a step may store what it need not.)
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
  if (!input::DecodeReplay(bytes, replay, error)) return 0;
  input::Replay again;
  if (!input::DecodeReplay(input::EncodeReplay(replay), again, error) || again.seed != replay.seed ||
      again.joystick != replay.joystick || again.steps != replay.steps)
    std::abort();
  return 0;
}
