// Dear ImGui's draw lists through the drawing device: its font atlas as a device texture,
// its vertices as PCT vertices, its clip rectangles as the device's scissor.
#pragma once
#include <vector>

#include "platform/gfx/device.h"

struct ImDrawData;
struct ImFontAtlas;

namespace devtools {

class ImGuiDeviceRenderer {
 public:
  ImGuiDeviceRenderer() = default;
  ImGuiDeviceRenderer(const ImGuiDeviceRenderer&) = delete;
  ImGuiDeviceRenderer& operator=(const ImGuiDeviceRenderer&) = delete;
  ~ImGuiDeviceRenderer() { Release(); }

  // The atlas's texture on device d (made again when the device changed).
  void Prepare(gfx::Device& d, ImFontAtlas& fonts);
  // Draws onto the current target, whose size is the data's display size.
  void Render(gfx::Device& d, const ImDrawData& data);
  // Before the device goes.
  void Release();

 private:
  gfx::Device* device_ = nullptr;
  gfx::Texture font_;
  std::vector<gfx::VertexPCT> vertices_;
};

}  // namespace devtools
