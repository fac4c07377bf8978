// Terrain files: any text read as a terrain file, then started and scrolled both ways
// under a view box, with the ground height asked around the strip. Block files named in
// the input are looked up in a scratch folder holding one small height image, "h.bmp";
// the target makes that folder current, so give libFuzzer absolute corpus paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/config_file.h"
#include "platform/dialog.h"
#include "platform/fs.h"
#include "terrain/height_terrain.h"

namespace {

// A 2 x 2 24-bit BMP: black, white / grey, red.
const unsigned char kHeightImage[] = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
    0,   0,   0,  0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    128, 128, 128, 0, 0, 255, 0, 0,  // bottom row: grey, red
    0,   0,   0,   255, 255, 255, 0, 0,  // top row: black, white
};

bool EnterScratchFolder() {
  char pattern[] = "/tmp/orvane-terrain-fuzz-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir || !platform::SetCurrentDirectory(dir)) return false;
  return platform::WriteFileAtomic(
      "h.bmp", std::string_view(reinterpret_cast<const char*>(kHeightImage), sizeof kHeightImage));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    return EnterScratchFolder();
  }();
  (void)ready;

  ConfigFile file;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    file.lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }

  CHeightTerrain terrain;
  terrain.Load(file);
  terrain.Start();
  TerrainViewBox box{-500, 500, -300, 900};
  terrain.speed.Set(-37);
  for (int step = 0; step < 40; ++step) {
    if (step == 20) {
      terrain.speed.Set(53);
      for (int i = 0; i < terrain.order.Size(); ++i) terrain.DisableLoop(terrain.order[i].loopName);
    }
    terrain.offsetX.Set(float(step) * 77.7f);
    terrain.Update(box);
    for (float z : {-300.0f, 0.0f, 450.0f, 900.0f}) (void)terrain.GetHeightAtPoint(float(step) * 13.3f, z);
    (void)terrain.CopiesFor(box.minX, box.maxX);
  }
  terrain.Stop();
  return 0;
}
