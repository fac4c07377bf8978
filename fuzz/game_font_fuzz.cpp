// A game's own font file on any bytes: registering the game's Fonts folder reads every
// face's names and style, and drawing with the face it finds must end cleanly.
// fuzz-deps: orvane_platform orvane_shell
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support.h"
#include "platform/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  // Two folders in turn: a folder read last time is not read again.
  static bool second = false;
  second = !second;
  const std::string folder = std::string(second ? "FontsB" : "FontsA");
  std::filesystem::create_directories(fuzz::ScratchRoot() + "/" + folder);
  fuzz::WriteInput(folder + "/face.ttf", data, size);
  if (platform::UseGameFonts(fuzz::ScratchRoot() + "/" + folder) > 0) {
    platform::FontFace face;
    if (face.Open(platform::FontDesc{"Orvane Fixture Sans", 20, 0, 700, true})) {
      platform::GlyphImage g;
      for (char32_t c : {U'A', U'B', U'\u4E2D', U'\uFFFD'}) face.Rasterise(c, g);
    }
  }
  return 0;
}
