// Height blocks: a block is a height grid, the textured mesh built from it once at load,
// and the sphere that culls it. The manager finds blocks by name and keeps the tile-set
// parameters they share.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "render/texture.h"
#include "terrain/block_mesh.h"
#include "terrain/height_grid.h"

class CTerrainTileSetData {
 public:
  static constexpr std::string_view kClassName = "CTerrainTileSetData";

  CTerrainTileSetData() = default;
  ~CTerrainTileSetData() { Release(); }
  CTerrainTileSetData(const CTerrainTileSetData&) = delete;
  CTerrainTileSetData& operator=(const CTerrainTileSetData&) = delete;

  // Loads the texture and the height grid (paths relative to the current directory) and
  // builds the mesh on device (none: the grid only). Failures are reported; the block then
  // stays but is not drawn.
  void Load(std::string_view heightFile, std::string_view textureFile, const TileSetParams& p,
            gfx::Device* device);
  // Builds the mesh of the present grid into device buffers, reporting what fails.
  void BuildMesh(gfx::Device* device);
  void Release();
  bool Drawable() const { return texture.IsLoaded() && vertexBuffer && indexBuffer; }
  // One indexed triangle list with the texture in stage 0 at the device's world matrix:
  // the full mesh (level 0) or a coarser level, when built (levels beyond draw the coarsest).
  void Draw(gfx::Device& device, int level = 0) const;
  // The coarsest level whose height error, seen at view depth `depth` with `focal` pixels
  // per unit of height at depth 1, stays within maxPixels; 0 for the full mesh.
  int LevelFor(float depth, float focal, float maxPixels) const;
  // Grid height at (u, v), 0..1 over the tile; 0 with no grid.
  float HeightAt(float u, float v) const { return grid.Sample(u, v); }

  std::string name;
  TileSetParams params;
  CTexture texture;
  HeightGrid grid;
  float radius = 0;
  Vector3 boundsMin, boundsMax;  // of the built mesh, around the tile's centre
  gfx::Buffer vertexBuffer, indexBuffer;
  int vertexCount = 0, triangleCount = 0;
  struct Level {
    int firstIndex = 0, triangles = 0;
    float error = 0;
  };
  std::vector<Level> levels;  // [0] the full mesh, then coarser ones (same buffers)

 private:
  gfx::Device* device_ = nullptr;  // owner of the buffers
};

class HeightBlockManager {
 public:
  // First block named name (ASCII letter case ignored), or null.
  CTerrainTileSetData* Find(std::string_view name) const;
  CTerrainTileSetData& Add(std::string_view name);
  void Clear() { blocks.clear(); }
  bool Empty() const { return blocks.empty(); }

  TileSetParams params;
  std::vector<std::unique_ptr<CTerrainTileSetData>> blocks;
};
