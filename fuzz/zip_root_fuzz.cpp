// A zipped game root on any bytes: opening it, walking its folders and reading every file
// the ways the game reads them (whole, and line by line through the data reader) must
// end cleanly whatever the archive's directory, names and compressed data hold.
// fuzz-deps: orvane_data
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/line_reader.h"
#include "fuzz/support.h"
#include "platform/fs.h"

namespace {

constexpr int kMaxVisits = 256;
constexpr std::size_t kMaxFileBytes = 1u << 20;

void Walk(const std::string& folder, int depth, int& visits) {
  for (const std::string& name : platform::ScanFolder(folder, "*")) {
    if (++visits > kMaxVisits) return;
    const std::string path = folder + "\\" + name;
    if (platform::SetCurrentDirectory(path)) {
      if (depth < 8) Walk(path, depth + 1, visits);
      continue;
    }
    std::string bytes;
    platform::ReadWholeFile(path, bytes, kMaxFileBytes);
    LineReader lines(path);
    for (std::string line; lines.Next(line);) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  fuzz::WriteInput("game.zip", data, size);
  const std::string archive = paths::Resolve("$\\game.zip");
  std::string why;
  if (platform::MountArchive(archive, why)) {
    int visits = 0;
    Walk(archive, 0, visits);
    platform::FileExists(archive + "\\GLOBAL\\gamemain.script");
  }
  platform::SetCurrentDirectory(fuzz::ScratchRoot());  // out of the archive again
  return 0;
}
