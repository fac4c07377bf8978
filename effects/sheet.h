// Pieces every sprite-sheet effect group shares: frame rectangles cut from one texture,
// the quad index pattern, capacities bounded by 16-bit indices, the keys at the top of
// a group file and the device buffers a group draws from.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/config_file.h"
#include "platform/gfx/device.h"
#include "render/array_list.h"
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

// What every effect group has: the keys at the top of its file, its texture and its
// device buffers.
struct SheetGroup {
  enum BufferResult { kBuffersMade, kNoVertexBuffer, kNoIndexBuffer };

  // Opens the group file and reads "name", "sizex", "sizey", "RenderMode" and "texture"
  // (loaded relative to the file's directory, which the open made current).
  ConfigFile OpenGroupFile(std::string_view path, gfx::Device* device);
  // Makes the buffers; a failure leaves none. Nothing is made without a device or for
  // an empty group (which never draws).
  BufferResult MakeBuffers(gfx::Device* device, std::size_t vertexBytes, std::span<const uint16_t> indices);

  std::string name;
  CTexture texture;
  int textureWidth = 0, textureHeight = 0;  // the pixel size frame rectangles are measured against
  int renderMode = 0;                       // "add" 1, "inv" 2, else 0
  GroupBuffers buffers;
};

// The directory scan of the group loaders (paths of the shell) and their failure report.
std::string ChangeToDirectory(std::string_view dir);
std::vector<std::string> ScanDirectory(std::string_view pattern);
void ReportGroupFailure(std::string_view failText, std::string_view file);

// Loads every entry of dir matching pattern as a new group appended to groups, with
// load(group, path) -> bool. The first that fails is dropped and stops the directory
// with the global message failText + its name. Returns false then.
template <typename Group, typename Load>
bool LoadGroupDir(std::string_view dir, std::string_view pattern, ArrayList<std::unique_ptr<Group>>& groups,
                  std::string_view failText, Load load) {
  const std::string resolved = ChangeToDirectory(dir);
  for (const std::string& file : ScanDirectory(pattern)) {
    auto group = std::make_unique<Group>();
    if (!load(*group, JoinPath(resolved, file))) {
      ReportGroupFailure(failText, file);
      return false;
    }
    groups.Append(std::move(group));
  }
  return true;
}

// The blend mode of a group (renderer's modes; nothing without a renderer) and the
// depth-write switch around one group's draw.
void BeginGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite);
void EndGroupDraw(gfx::Device& device, int renderMode, bool noDepthWrite);

}  // namespace effects
