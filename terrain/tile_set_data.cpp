/*
 * Loads a height block's texture and grid, then builds its full mesh and coarser levels into one
 * vertex buffer and one index buffer, and draws the level asked for. Load releases first, so
 * reloading a block frees the buffers it made earlier. device_ records the device that made the
 * buffers so Release destroys them there. The manager holds blocks through unique_ptr, so block
 * pointers kept in an order stay valid while more blocks are added.
 */
#include "terrain/tile_set_data.h"

#include <algorithm>

#include "platform/ascii.h"
#include "shell/report.h"

void CTerrainTileSetData::Load(std::string_view heightFile, std::string_view textureFile, const TileSetParams& p,
                               gfx::Device* device) {
  Release();
  params = p;
  // Taken from the shared parameters, not the built mesh, so the culling radius exists even when
  // the mesh fails.
  radius = p.BoundingRadius();
  texture.fileName = std::string(textureFile);
  texture.Load(device);  // reports its own failure
  LoadHeightGrid(heightFile, grid);
  BuildMesh(device);
}

void CTerrainTileSetData::BuildMesh(gfx::Device* device) {
  BlockMesh mesh;
  switch (BuildBlockMesh(grid, params, mesh)) {
    case MeshResult::NoGrid: report::ObjectMessage(kClassName, "HeightMap buffer Fail to be Created"); return;
    case MeshResult::BadResolution: report::ObjectMessage(kClassName, "Vertex buffer Fail to be Created"); return;
    case MeshResult::TooManyVertices: report::ObjectMessage(kClassName, "Index Buffer failed to be Created"); return;
    case MeshResult::Built: break;
  }
  if (!device) return;  // no device, nothing to draw with: the grid still answers heights
  device_ = device;
  // Bounds are measured over the actual vertices; the terrain's frustum box test adds them to each
  // tile's position.
  boundsMin = boundsMax = {mesh.vertices[0].x, mesh.vertices[0].y, mesh.vertices[0].z};
  for (const gfx::VertexPNT& v : mesh.vertices) {
    boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
    boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
  }
  vertexBuffer = device->CreateVertexBuffer(mesh.vertices.size() * sizeof(gfx::VertexPNT), false, mesh.vertices.data());
  if (!vertexBuffer) {
    report::ObjectMessage(kClassName, "Vertex buffer Fail to be Created");
    return;
  }
  // Every level's indices in one buffer, the full mesh first.
  std::vector<std::uint16_t> indices = mesh.indices;
  // Level 0 starts at index 0 with all full-mesh triangles and error 0. Each coarser level starts
  // where its indices are appended. For example, a 600-index mesh gives {0, 200, 0}, and a
  // following 150-index level gives {600, 50, its error}.
  levels.assign(1, {0, int(mesh.indices.size() / 3), 0.0f});
  for (BlockLevel& l : BuildBlockLevels(mesh, params.Resolution())) {
    levels.push_back({int(indices.size()), int(l.indices.size() / 3), l.error});
    indices.insert(indices.end(), l.indices.begin(), l.indices.end());
  }
  indexBuffer = device->CreateIndexBuffer(indices.size(), false, indices.data());
  if (!indexBuffer) {
    // Freeing the vertex buffer and clearing levels leaves the block not Drawable rather than half
    // built.
    device->DestroyBuffer(vertexBuffer);
    vertexBuffer = {};
    levels.clear();
    report::ObjectMessage(kClassName, "Index Buffer failed to be Created");
    return;
  }
  // Counts are set last, only once both buffers exist.
  vertexCount = int(mesh.vertices.size());
  triangleCount = int(mesh.indices.size() / 3);
}

void CTerrainTileSetData::Release() {
  if (device_) {
    if (vertexBuffer) device_->DestroyBuffer(vertexBuffer);
    if (indexBuffer) device_->DestroyBuffer(indexBuffer);
  }
  // Handles are cleared even when no device was recorded, so Drawable turns false.
  vertexBuffer = indexBuffer = {};
  vertexCount = triangleCount = 0;
  levels.clear();
  device_ = nullptr;
  texture.Release();
}

void CTerrainTileSetData::Draw(gfx::Device& device, int level) const {
  if (!Drawable() || levels.empty()) return;
  // Out-of-range levels clamp: with 3 levels, level 7 draws level 2 and -1 draws level 0.
  const Level& l = levels[std::clamp(level, 0, int(levels.size()) - 1)];
  device.SetTexture(0, texture.texture);
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PNT, vertexBuffer, indexBuffer, vertexCount,
                     l.firstIndex, l.triangles);
}

int CTerrainTileSetData::LevelFor(float depth, float focal, float maxPixels) const {
  int chosen = 0;
  // A depth that is zero, negative or NaN (a box reaching behind the camera) keeps the full mesh.
  if (!(depth > 0) || !(focal > 0)) return chosen;
  for (int l = 1; l < int(levels.size()); ++l)
    if (levels[l].error * focal / depth <= maxPixels) chosen = l;
  return chosen;
}

CTerrainTileSetData* HeightBlockManager::Find(std::string_view name) const {
  // Returns the first match in insertion order.
  for (const auto& b : blocks)
    if (ascii::EqualNoCase(b->name, name)) return b.get();
  return nullptr;
}

CTerrainTileSetData& HeightBlockManager::Add(std::string_view name) {
  // Duplicates are not checked here; the terrain's Load calls Find before Add.
  blocks.push_back(std::make_unique<CTerrainTileSetData>());
  blocks.back()->name = std::string(name);
  return *blocks.back();
}
