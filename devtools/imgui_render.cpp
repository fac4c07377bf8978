/*
 * Turns Dear ImGui's finished draw data into device draws. Prepare uploads the font atlas once per
 * device and gives ImGui the texture's id, so each draw command's TextureId later names a device
 * texture. Render sets the overlay states and a pixel-space projection, converts each draw list's
 * vertices into a reused buffer, and issues one indexed draw per clipped command. Release frees
 * the atlas texture on the device that made it.
 */
#include "devtools/imgui_render.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "devtools/device_states.h"

namespace devtools {

void ImGuiDeviceRenderer::Prepare(gfx::Device& d, ImFontAtlas& fonts) {
  // Nothing is done when the atlas already lives on this same device; after a device change, the
  // old texture is destroyed on its own device first.
  if (device_ == &d && font_) return;
  Release();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  fonts.GetTexDataAsRGBA32(&pixels, &w, &h);
  // Four bytes per texel, RGBA, so a 512 x 64 atlas gives 131072 bytes.
  font_ = d.CreateTexture(w, h, std::span<const uint8_t>(pixels, static_cast<std::size_t>(w) * h * 4));
  device_ = &d;
  // Draw commands carry this id back to Render, which turns it into a device texture again.
  fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font_.id)));
}

void ImGuiDeviceRenderer::Release() {
  if (device_ && font_) device_->DestroyTexture(font_);
  font_ = {};
  device_ = nullptr;
}

void ImGuiDeviceRenderer::Render(gfx::Device& d, const ImDrawData& data) {
  const float w = data.DisplaySize.x, h = data.DisplaySize.y;
  // A zero-size display or an empty frame draws nothing and leaves the scissor untouched.
  if (w <= 0 || h <= 0 || data.CmdListsCount == 0) return;
  SetOverlayStates(d);
  d.SetSampler(0, gfx::Filter::Linear, gfx::Address::Clamp);
  // Pixels, y down, onto the target: the device's orthographic projection of a w x h
  // screen centred on the origin.
  d.SetView(Matrix::Identity());
  d.SetProjection(Matrix::OrthoLH(w, -h, 0, 1));
  // Moves ImGui's pixels so that DisplayPos lands on the top-left corner. With w 640, a vertex at
  // x 0 goes to -320, the left edge of the centred view.
  d.SetWorld(Matrix::Translation(-w / 2 - data.DisplayPos.x, -h / 2 - data.DisplayPos.y, 0));
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // ImGui's colours are ABGR in memory order R, G, B, A; the device's are ARGB.
    vertices_.resize(static_cast<std::size_t>(list.VtxBuffer.Size));
    for (int i = 0; i < list.VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list.VtxBuffer[i];
      const std::uint32_t c = v.col;
      // Swaps the red and blue bytes and keeps alpha and green. Opaque red in ImGui, 0xFF0000FF,
      // becomes 0xFFFF0000.
      const std::uint32_t argb = (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
      vertices_[static_cast<std::size_t>(i)] = {v.pos.x, v.pos.y, 0.0f, argb, v.uv.x, v.uv.y};
    }
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // User callbacks are not run here; they and empty commands draw nothing.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const ImVec4 clip = cmd.ClipRect;
      // The clip rectangle is moved into target pixels, rounded outward and clamped to the target.
      // An empty or off-screen result skips the command.
      const int x0 = std::max(0, static_cast<int>(std::floor(clip.x - data.DisplayPos.x)));
      const int y0 = std::max(0, static_cast<int>(std::floor(clip.y - data.DisplayPos.y)));
      const int x1 = std::min(static_cast<int>(w), static_cast<int>(std::ceil(clip.z - data.DisplayPos.x)));
      const int y1 = std::min(static_cast<int>(h), static_cast<int>(std::ceil(clip.w - data.DisplayPos.y)));
      if (x1 <= x0 || y1 <= y0) continue;
      d.SetScissor(true, x0, y0, x1 - x0, y1 - y0);
      d.SetTexture(0, gfx::Texture{static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId))});
      const gfx::VertexPCT* first = vertices_.data() + cmd.VtxOffset;
      // Every vertex from the command's offset to the end of the list is passed, since the indices
      // count from VtxOffset and may reach any of them.
      const int count = list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
      d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PCT, first, count,
                 std::span<const uint16_t>(list.IdxBuffer.Data + cmd.IdxOffset, cmd.ElemCount));
    }
  }
  // Scissoring is turned off so that later drawing is not clipped to the last command's rectangle.
  d.SetScissor(false, 0, 0, 0, 0);
}

}  // namespace devtools
