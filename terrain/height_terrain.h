// The height terrain: an endless strip of tiles along z, each showing one height block,
// scrolled past the camera and repeated sideways as far as the view reaches. One per scene.
#pragma once
#include <string_view>

#include "motion/scalar_interpolator.h"
#include "platform/gfx/device.h"
#include "terrain/terrain_order.h"
#include "terrain/tile_ring.h"
#include "terrain/tile_set_data.h"

class CCamera;
class ConfigFile;

// The part of the camera's view box the terrain reads.
struct TerrainViewBox {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};
TerrainViewBox ViewBoxOf(const CCamera& camera);

// The drawn copies of the strip: at x = offset + k * W for k = first ... last.
struct SidewaysCopies {
  float offset = 0;
  int first = 0, last = 0;
};

class CHeightTerrain {
 public:
  static constexpr std::string_view kClassName = "CHeightTerrain";
  static constexpr float kNoGround = -1e10f;
  static constexpr float kTooWide = 1e10f;
  // Bounds that keep absurd sizes from growing the strip or the copies without end.
  static constexpr int kMaxTiles = 16384;
  static constexpr int kMaxCopiesPerSide = 1024;

  // camera: the scene camera whose view box the strip follows (may be set later).
  explicit CHeightTerrain(const CCamera* camera = nullptr) : camera_(camera) {}
  void SetCamera(const CCamera* camera) { camera_ = camera; }

  // Terrain.LoadFromFile: clears blocks, order and tiles, then reads the file.
  void LoadFromFile(std::string_view path);
  // The same from a file already read; block files are relative to the current directory.
  void Load(ConfigFile file);
  // Terrain.Start / Terrain.Stop. Stop keeps the blocks; a new load is needed before
  // tiles appear again.
  void Start();
  void Stop();
  // Frame.StopScene: as Terrain.Stop.
  void Clear() { Stop(); }
  // At shutdown, before the device goes: the blocks and their buffers as well.
  void Release() {
    Stop();
    blocks.Clear();
  }
  void DisableLoop(std::string_view name);

  // Once per logic step with the bound camera's view box (none: values only).
  void Step();
  void Update(const TerrainViewBox& box);
  // Once per frame, on the device of the renderer, with the bound camera.
  void Draw();
  void Draw(gfx::Device& device, const CCamera& camera) const;

  // Ground height under (x, z), or kNoGround where no tile lies. Independent of the
  // strip's length; the sideways offset is not applied.
  float GetHeightAtPoint(float x, float z) const;
  // The copies that cover [minX, maxX] at the present offset.
  SidewaysCopies CopiesFor(float minX, float maxX) const;
  // The block a tile shows.
  const CTerrainTileSetData* BlockOf(const TerrainTile& t) const { return order[t.entry].block; }

  bool started = false;
  HeightBlockManager blocks;
  TerrainOrder order;
  TileRing tiles;
  DisabledLoops disabledLoops;
  ScalarInterpolator speed, height, offsetX;
  gfx::Material material;
  // Far rows of tiles draw a coarser level of their mesh while its height error stays
  // within this many pixels of the back buffer; 0 draws the full mesh everywhere.
  float levelPixels = 1.0f;

 private:
  float W() const { return blocks.params.sizeX; }
  float L() const { return blocks.params.sizeZ; }
  void Message(std::string_view text) const;
  float RowDepth(const CCamera& camera, const CTerrainTileSetData& block, const SidewaysCopies& c, float z) const;
  void Generate(const TerrainViewBox& box);
  void FillFront(const TerrainViewBox& box);
  void FillAndTrim(const TerrainViewBox& box);
  // Next/Previous of the order; a walk that finds no block is reported once per load.
  int NextEntry(int entry);
  int PreviousEntry(int entry);
  void WalkFailed();

  const CCamera* camera_ = nullptr;
  bool reportedNoBlock_ = false;
};
