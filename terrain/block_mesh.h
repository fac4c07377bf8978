// The mesh of a terrain block: a (D + 1) x (D + 1) vertex grid over one tile, W wide
// along x and L long along z, centred on the origin, lifted by the height grid.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"

struct HeightGrid;

// The "data" section of a terrain file, shared by every block.
struct TileSetParams {
  float sizeX = 0;    // W, "TileSetSizex"
  float sizeY = 0;    // Y, "TileSetSizey": height of a white pixel
  float sizeZ = 0;    // L, "TileSetSizez"
  int splitPerSet = 0;    // S, "TileSplitPerSet"
  int meshDimension = 0;  // M, "TileMeshDimention"

  // D = S * M quads along each side; 0 when either is not positive or the product overflows.
  int Resolution() const;
  // Radius of the sphere that culls a tile: sqrt(W^2 + Y^2 + L^2).
  float BoundingRadius() const;
};

// 16-bit indices: (D + 1)^2 vertices must stay below 65536 + 1.
constexpr int kMaxMeshResolution = 255;

struct BlockMesh {
  std::vector<gfx::VertexPNT> vertices;  // vertex (i, j) is number i * (D + 1) + j
  std::vector<std::uint16_t> indices;    // 2 * D^2 triangles
};

enum class MeshResult { Built, NoGrid, BadResolution, TooManyVertices };

// A coarser mesh over the same vertices, for tiles far from the eye. Level l keeps every
// 2^l-th row and column inside the tile but both of its z edges at full resolution, so
// rows of tiles at different levels still meet vertex for vertex (tiles side by side in
// one row always share a level).
struct BlockLevel {
  std::vector<std::uint16_t> indices;
  float error = 0;  // the largest height difference to the full mesh at any of its vertices
};
constexpr int kMaxBlockLevels = 4;  // besides the full mesh

// Levels 1, 2, ... for as long as 2^l divides D and leaves at least two coarse rows, at
// most kMaxBlockLevels. The triangles keep the winding of the full mesh.
std::vector<BlockLevel> BuildBlockLevels(const BlockMesh& mesh, int d);

// Builds the mesh of grid (square, at least 2 x 2) under params. Row i runs along z,
// column j along x; texture coordinates are (j / D, i / D).
MeshResult BuildBlockMesh(const HeightGrid& grid, const TileSetParams& params, BlockMesh& out);
