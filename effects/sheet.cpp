/*
 * Turns pixel sheet layouts into texture-coordinate frames, bounds counts read from files, builds
 * quad index lists and manages a group's pair of device buffers. A group loads through
 * OpenGroupFile (top-level keys and texture), then MakeBuffers, which leaves both buffers or none.
 * Each group's draw sits between BeginGroupDraw and EndGroupDraw, which set and then restore the
 * blend mode and depth write.
 */
#include "effects/sheet.h"

#include <algorithm>

#include "render/renderer.h"
#include "shell/paths.h"
#include "shell/report.h"

namespace effects {

// Example: a 256-pixel texture gives 255, so pixel 255 maps to coordinate 1.0.
float PixelScale(int size) {
  long long s = static_cast<long long>(size) - 1;  // a file may give INT_MIN
  return s == 0 ? 1.0f : static_cast<float>(s);
}

void CutFrames(const SheetLayout& sheet, int textureWidth, int textureHeight, std::vector<UVRect>& out) {
  const float w = PixelScale(textureWidth), h = PixelScale(textureHeight);
  // A negative frameCount gives no frames, and the reserve never exceeds kMaxFrames.
  const int count = std::clamp(sheet.frameCount, 0, kMaxFrames);
  out.clear();
  out.reserve(count);
  // Pixel arithmetic in 64 bits: a file may give sizes whose products leave the int range.
  long long column = 0, y = sheet.startY;
  for (int f = 0; f < count; ++f) {
    // Example: startX 8, frameWidth 32, column 1 gives left 40 and right 71, the frame's last
    // pixel.
    long long left = column * sheet.frameWidth + sheet.startX;
    long long right = (column + 1) * sheet.frameWidth + sheet.startX - 1;
    out.push_back({static_cast<float>(left) / w, static_cast<float>(y) / h, static_cast<float>(right) / w,
                   static_cast<float>(y + sheet.frameHeight - 1) / h});
    // With perLine 0 or less, the incremented column is at least perLine every time, so each frame
    // drops to a new row.
    if (++column >= sheet.perLine) {
      column = 0;
      y += sheet.frameHeight;
    }
  }
}

int ClampCount(int v, std::string_view key, int limit, std::string_view source) {
  // Negative values become 0 silently; only values above limit are reported.
  if (v < 0) return 0;
  if (v > limit) {
    report::Warning(source, std::string(key) + " clamped to " + cfg::IntToText(limit));
    return limit;
  }
  return v;
}

std::vector<uint16_t> QuadIndices(int quads) {
  std::vector<uint16_t> out;
  quads = std::clamp(quads, 0, kMaxQuads);
  out.reserve(static_cast<std::size_t>(quads) * 6);
  for (int q = 0; q < quads; ++q) {
    // 16384 quads reach base 65532, whose last index 65535 still fits in 16 bits.
    auto b = static_cast<uint16_t>(4 * q);
    // Triangles (0,2,1) and (1,2,3) share the 1–2 diagonal of the quad.
    for (uint16_t k : {0, 2, 1, 1, 2, 3}) out.push_back(static_cast<uint16_t>(b + k));
  }
  return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string p(dir);
  // An empty dir adds no separator, so the result is name alone.
  if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
  p += name;
  return p;
}

ConfigFile SheetGroup::OpenGroupFile(std::string_view path, gfx::Device* device) {
  ConfigFile file = cfg::OpenDataFile(path);
  name = file.GetGlobalString("name");
  textureWidth = cfg::LeadingInt(file.GetGlobalString("sizex"));
  textureHeight = cfg::LeadingInt(file.GetGlobalString("sizey"));
  renderMode = ParseRenderMode(file.GetGlobalString("RenderMode"));
  texture.Release();
  texture.fileName = file.GetGlobalString("texture");
  if (!texture.fileName.empty()) texture.Load(device);
  return file;
}

SheetGroup::BufferResult SheetGroup::MakeBuffers(gfx::Device* device, std::size_t vertexBytes,
                                                 std::span<const uint16_t> indices) {
  buffers.Release();
  // This case returns success with no buffers, so Ready() stays false and the group never draws.
  if (!device || vertexBytes == 0 || indices.empty()) return kBuffersMade;
  BufferResult r = kBuffersMade;
  if (!buffers.CreateVertices(device, vertexBytes)) r = kNoVertexBuffer;
  else if (!buffers.CreateIndices(indices)) r = kNoIndexBuffer;
  if (r != kBuffersMade) buffers.Release();
  return r;
}

std::string ChangeToDirectory(std::string_view dir) { return paths::ChangeDirectory(dir); }
std::vector<std::string> ScanDirectory(std::string_view pattern) { return paths::Scan(pattern); }
void ReportGroupFailure(std::string_view failText, std::string_view file) {
  report::GlobalMessage(std::string(failText) + std::string(file));
}

bool GroupBuffers::CreateVertices(gfx::Device* device, std::size_t vertexBytes) {
  // The earlier pair is released and device_ rebound here; CreateIndices uses that device_, so it
  // must come second.
  Release();
  device_ = device;
  if (device_) vertices = device_->CreateVertexBuffer(vertexBytes, true);
  return static_cast<bool>(vertices);
}

bool GroupBuffers::CreateIndices(std::span<const uint16_t> data) {
  if (device_) indices = device_->CreateIndexBuffer(data.size(), false, data.data());
  return static_cast<bool>(indices);
}

void GroupBuffers::Release() {
  if (device_) {
    if (vertices) device_->DestroyBuffer(vertices);
    if (indices) device_->DestroyBuffer(indices);
  }
  vertices = indices = {};
  device_ = nullptr;
}

void BeginGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite) {
  if (g_pD3DRenderer) g_pD3DRenderer->SetBlendMode(renderMode);
  if (noDepthWrite) device.SetDepthWrite(false);
}

void EndGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite) {
  if (g_pD3DRenderer) g_pD3DRenderer->RestoreBlendMode(renderMode);
  if (noDepthWrite) device.SetDepthWrite(true);
}

}  // namespace effects
