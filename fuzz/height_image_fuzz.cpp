// Height images: any bytes decoded as a height image, and a grid that decodes built into
// block meshes of a few resolutions and sampled across.
#include <cstddef>
#include <cstdint>

#include "terrain/block_mesh.h"
#include "terrain/height_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeightGrid grid;
  if (!DecodeHeightGrid(data, size, grid)) return 0;
  for (int split : {1, 3, 16}) {
    BlockMesh mesh;
    BuildBlockMesh(grid, {100, 20, 80, split, 4}, mesh);
  }
  for (float u = -0.5f; u <= 1.5f; u += 0.125f) (void)grid.Sample(u, 1 - u);
  return 0;
}
