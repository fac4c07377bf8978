// Pieces every sprite-sheet effect group shares: frame rectangles cut from one texture,
// the quad index pattern, capacities bounded by 16-bit indices, the keys at the top of
// a group file and the device buffers a group draws from.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/config_file.h"
#include "platform/gfx/device.h"
#include "render/texture.h"

namespace effects {

// Texture coordinates of one frame.
struct UVRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const UVRect&, const UVRect&) = default;
};

// Where the frames lie on the sheet, in pixels.
struct SheetLayout {
  int startX = 0, startY = 0;
  int frameWidth = 0, frameHeight = 0;
  int frameCount = 0;
  int perLine = 0;  // frames per row; 0 or less starts a new row after every frame
};

// Quads addressable with 16-bit indices (4 vertices each).
constexpr int kMaxQuads = 16384;
// Frames cut from one sheet at most.
constexpr int kMaxFrames = 16384;

// The divisor that turns a pixel position into a texture coordinate: size - 1, or 1 for
// a texture of one pixel (whose size - 1 would divide by zero).
float PixelScale(int size);

// Frames left to right from (startX, startY), perLine to a row, pixel edges divided by
// PixelScale; right and bottom one pixel inside the frame.
void CutFrames(const SheetLayout& sheet, int textureWidth, int textureHeight, std::vector<UVRect>& out);
// The rectangle of frame f, or an empty one when the sheet has no such frame.
inline UVRect FrameAt(const std::vector<UVRect>& frames, int f) {
  return f >= 0 && f < static_cast<int>(frames.size()) ? frames[f] : UVRect{};
}

// A capacity or count read from a file, bounded to 0 ... limit: below 0 gives 0; above
// limit gives limit and the warning key + " clamped to " + limit from source.
int ClampCount(int value, std::string_view key, int limit, std::string_view source);

// Six indices per quad: 4i, 4i+2, 4i+1, 4i+1, 4i+2, 4i+3.
std::vector<uint16_t> QuadIndices(int quads);

// "dir\name" (dir may end in a separator already).
std::string JoinPath(std::string_view dir, std::string_view name);

// Keys at the top of every effect group file.
struct GroupHeader {
  std::string name;      // "name"
  int textureWidth = 0;  // "sizex"
  int textureHeight = 0; // "sizey"
  int renderMode = 0;    // "RenderMode": "add" 1, "inv" 2, else 0
};
// Reads the header and loads "texture" (relative to the file's directory, which
// cfg::OpenDataFile made current) into texture.
GroupHeader ReadGroupHeader(const ConfigFile& file, CTexture& texture, gfx::Device* device);

// A group's vertex and index buffers on the device that made them; released with it.
class GroupBuffers {
 public:
  GroupBuffers() = default;
  ~GroupBuffers() { Release(); }
  GroupBuffers(const GroupBuffers&) = delete;
  GroupBuffers& operator=(const GroupBuffers&) = delete;

  // A dynamic vertex buffer of vertexBytes and a static index buffer; false for either
  // failure (which one: vertices / indices).
  bool CreateVertices(gfx::Device* device, std::size_t vertexBytes);
  bool CreateIndices(std::span<const uint16_t> indices);
  void Release();
  bool Ready() const { return device_ && vertices && indices; }
  gfx::Device* Device() const { return device_; }

  gfx::Buffer vertices, indices;

 private:
  gfx::Device* device_ = nullptr;
};

// The blend mode of a group (renderer's modes; nothing without a renderer) and the
// depth-write switch around one group's draw.
void BeginGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite);
void EndGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite);

}  // namespace effects
