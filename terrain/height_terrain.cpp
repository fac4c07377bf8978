#include "terrain/height_terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/config_file.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "shell/paths.h"
#include "shell/report.h"

TerrainViewBox ViewBoxOf(const CCamera& camera) {
  return {camera.boxMin.x, camera.boxMax.x, camera.boxMin.z, camera.boxMax.z};
}

namespace {

// o into (-W/2, W/2]: W is taken off while o >= W/2, then added while o <= -W/2, so
// 1.5 W and -0.5 W both end at W/2. A far offset is first reduced by the remainder.
float WrapOffset(float o, float w) {
  if (!(w > 0) || !std::isfinite(o)) return 0.0f;
  if (std::fabs(o) > 4 * w) o = std::fmod(o, w);
  while (o >= w / 2) o -= w;
  while (o <= -w / 2) o += w;
  return o;
}

bool UsableSize(float v) { return v > 0 && std::isfinite(v); }

}  // namespace

void CHeightTerrain::Message(std::string_view text) const {
  report::MessageBox(text, std::string(kClassName) + ":");
}

void CHeightTerrain::LoadFromFile(std::string_view path) { Load(cfg::OpenDataFile(path)); }

void CHeightTerrain::Load(ConfigFile file) {
  // Tiles and order entries point into the blocks: all three go together.
  tiles.Clear();
  order.Clear();
  blocks.Clear();
  reportedNoBlock_ = false;
  TileSetParams& p = blocks.params;
  file.SelectSection("data");
  p.sizeX = file.GetFloat("TileSetSizex");
  p.sizeY = file.GetFloat("TileSetSizey");
  p.sizeZ = file.GetFloat("TileSetSizez");
  p.splitPerSet = file.GetInt("TileSplitPerSet");
  p.meshDimension = file.GetInt("TileMeshDimention");
  if (!UsableSize(p.sizeX) || !UsableSize(p.sizeZ) || !std::isfinite(p.sizeY)) {
    // Tiles of no length would never fill the view: nothing is loaded.
    Message("TileSetSizex and TileSetSizez must be above 0");
    return;
  }

  file.SelectSection("blocklist");
  gfx::Device* device = RenderDevice();
  for (int n = 1;; ++n) {
    const std::string number = cfg::IntToText(n);
    const std::string name = file.GetString("name" + number);
    if (name.empty()) break;
    if (blocks.Find(name)) continue;
    // The file was opened from its own folder: plain names are read there, "$" names
    // from the game root.
    blocks.Add(name).Load(paths::Resolve(file.GetString("height" + number)),
                          paths::Resolve(file.GetString("texture" + number)), p, device);
  }

  const TerrainOrder::ParseResult r = order.Parse(file.SectionLines("order"), blocks);
  if (r.stop == TerrainOrder::Stop::NoLoopStart) Message("No corresponding Loop Start Found at" + cfg::IntToText(r.line));
  if (r.stop == TerrainOrder::Stop::UnknownBlock) Message("TileSet Data Not Found" + r.name);
}

void CHeightTerrain::Start() {
  material = DefaultMaterial();
  if (blocks.Empty()) {
    Message("Cant Start Terrain, not loaded");
    return;
  }
  started = true;
}

void CHeightTerrain::Stop() {
  started = false;
  order.Clear();
  tiles.Clear();
}

void CHeightTerrain::DisableLoop(std::string_view name) {
  disabledLoops.Add(name);
  reportedNoBlock_ = false;  // the released loop may open the way to a block
}

void CHeightTerrain::WalkFailed() {
  if (reportedNoBlock_) return;
  reportedNoBlock_ = true;
  Message("No TileSet Found in Order");
}

int CHeightTerrain::NextEntry(int entry) {
  const int e = order.Next(entry, disabledLoops);
  if (e < 0) WalkFailed();
  return e;
}

int CHeightTerrain::PreviousEntry(int entry) {
  const int e = order.Previous(entry);
  if (e < 0) WalkFailed();
  return e;
}

void CHeightTerrain::Step() {
  if (camera_) {
    Update(ViewBoxOf(*camera_));
  } else {
    speed.Step();
    height.Step();
    offsetX.Step();
  }
}

void CHeightTerrain::Update(const TerrainViewBox& box) {
  speed.Step();
  height.Step();
  offsetX.Step();
  if (!started) return;
  if (tiles.Empty()) {
    Generate(box);
    return;
  }
  const float move = speed.value;
  for (int i = 0; i < tiles.Size(); ++i) tiles[i].z += move;
  FillAndTrim(box);
}

void CHeightTerrain::Generate(const TerrainViewBox& box) {
  if (order.Empty()) return;
  // Not "<=" tests: a NaN box is too wide as well. Every update without tiles tries
  // again, so the message comes at each step the view stays too wide.
  if (!(box.maxX - box.minX <= kTooWide) || !(box.maxZ - box.minZ <= kTooWide)) {
    Message("View Too Wide, Cant Generate Terrain tiles");
    return;
  }
  const int first = NextEntry(0);
  if (first < 0) return;
  tiles.PushBack({first, box.minZ + L() / 2});
  FillFront(box);
}

void CHeightTerrain::FillFront(const TerrainViewBox& box) {
  const float l = L();
  while (!tiles.Empty() && tiles.Size() < kMaxTiles && tiles.Front().z + l / 2 < box.maxZ) {
    const int e = NextEntry(tiles.Front().entry);
    if (e < 0) break;
    tiles.PushFront({e, tiles.Front().z + l});
  }
}

void CHeightTerrain::FillAndTrim(const TerrainViewBox& box) {
  const float l = L();
  while (tiles.Size() < kMaxTiles && tiles.Back().z - l / 2 > box.minZ) {
    const int e = PreviousEntry(tiles.Back().entry);
    if (e < 0) break;
    tiles.PushBack({e, tiles.Back().z - l});
  }
  while (!tiles.Empty() && tiles.Back().z - l / 2 < box.minZ - l) tiles.PopBack();
  FillFront(box);
  while (!tiles.Empty() && tiles.Front().z + l / 2 > box.maxZ + l) tiles.PopFront();
}

float CHeightTerrain::GetHeightAtPoint(float x, float z) const {
  if (tiles.Empty()) return kNoGround;
  const float w = W(), l = L();
  // Tiles stand L apart from the front one down: only the tiles next to the estimate
  // can hold z, whatever the strip's length.
  const float estimate = std::floor((tiles[0].z - z) / l + 0.5f);
  if (!(estimate >= -1.0f && estimate <= float(tiles.Size()))) return kNoGround;
  const int k = int(estimate);
  for (int i = std::max(k - 1, 0); i <= std::min(k + 1, tiles.Size() - 1); ++i) {
    const float dz = z - tiles[i].z;
    if (dz < -l / 2 || dz > l / 2) continue;
    float u = (x + w / 2) / w;
    u -= std::floor(u);
    const float v = (dz + l / 2) / l;
    return BlockOf(tiles[i])->HeightAt(u, v) * blocks.params.sizeY + height.value;
  }
  return kNoGround;
}

SidewaysCopies CHeightTerrain::CopiesFor(float minX, float maxX) const {
  const float w = W();
  SidewaysCopies c;
  c.offset = WrapOffset(offsetX.value, w);
  if (!UsableSize(w)) return c;
  while (c.first > -kMaxCopiesPerSide && c.offset + float(c.first) * w - w / 2 > minX) --c.first;
  while (c.last < kMaxCopiesPerSide && c.offset + float(c.last) * w + w / 2 < maxX) ++c.last;
  return c;
}

float CHeightTerrain::RowDepth(const CCamera& camera, const CTerrainTileSetData& block, const SidewaysCopies& c,
                               float z) const {
  // The nearest view depth of the row's box, all its copies side by side: one level for
  // the whole row, so neighbours in it meet edge to edge.
  const float w = W(), y = height.value;
  const float xs[2] = {c.offset + float(c.first) * w + block.boundsMin.x, c.offset + float(c.last) * w + block.boundsMax.x};
  const float ys[2] = {y + block.boundsMin.y, y + block.boundsMax.y};
  const float zs[2] = {z + block.boundsMin.z, z + block.boundsMax.z};
  float depth = std::numeric_limits<float>::max();
  for (float px : xs)
    for (float py : ys)
      for (float pz : zs) depth = std::min(depth, TransformCoord({px, py, pz}, camera.view).z);
  return depth;
}

void CHeightTerrain::Draw() {
  gfx::Device* device = RenderDevice();
  if (device && camera_) Draw(*device, *camera_);
}

void CHeightTerrain::Draw(gfx::Device& device, const CCamera& camera) const {
  if (!started || tiles.Empty()) return;
  const SidewaysCopies c = CopiesFor(camera.boxMin.x, camera.boxMax.x);
  const float w = W(), y = height.value;
  device.SetMaterial(material);
  const float focal = camera.projection.m[1][1] * float(device.Height()) / 2;
  for (int i = 0; i < tiles.Size(); ++i) {
    const CTerrainTileSetData* block = BlockOf(tiles[i]);
    if (!block->Drawable()) continue;
    const float z = tiles[i].z;
    const int level = levelPixels > 0 ? block->LevelFor(RowDepth(camera, *block, c, z), focal, levelPixels) : 0;
    for (int k = c.first; k <= c.last; ++k) {
      const float x = c.offset + float(k) * w;
      if (camera.SphereInFrustum({x, y, z}, block->radius) == kSphereOutside) continue;
      // The sphere is generous; the mesh's own box drops the tiles it only grazes.
      const Vector3 at{x, y, z};
      if (!camera.BoxInFrustum(block->boundsMin + at, block->boundsMax + at)) continue;
      device.SetWorld(Matrix::Translation(x, y, z));
      block->Draw(device, level);
    }
  }
}
