// The game's name on any bytes of Game.txt: the folder name made from it is always one
// plain folder name (no separator outside a GBK character, no "." or "..", short), and
// reading the file never fails the game.
// fuzz-deps: orvane_data
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/game_info.h"
#include "fuzz/support.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  fuzz::WriteInput("Game.txt", data, size);
  const std::string name = game_info::FolderName(fuzz::ScratchRoot());
  if (name.empty() || name.size() > game_info::kMaxFolderName || name == "." || name == "..") std::abort();
  if (name.front() == ' ' || name.back() == ' ' || name.front() == '.' || name.back() == '.') std::abort();
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (platform::IsGbkLead(c)) {
      if (++i >= name.size()) std::abort();  // a lead byte must keep its trail
      continue;
    }
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') std::abort();
  }
  return 0;
}
