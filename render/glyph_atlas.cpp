#include "render/glyph_atlas.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace {
constexpr int kPad = 1;  // empty texels around every glyph so filtering never bleeds
}

GlyphAtlas::GlyphAtlas(gfx::Device& dev) : device(dev) {
  // White everywhere so filtered edges keep the text colour; alpha 0 is empty. Filled a
  // texel at a time (one 4-byte store each): this runs at every start.
  constexpr std::uint8_t kEmpty[4] = {255, 255, 255, 0};
  std::uint32_t texel;
  std::memcpy(&texel, kEmpty, sizeof texel);
  std::vector<std::uint32_t> clear(std::size_t(kSize) * kSize, texel);
  texture_ = device.CreateTexture(
      kSize, kSize, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(clear.data()), clear.size() * 4));
  for (int q = 0; q < kBatchQuads; ++q) {
    const auto v = std::uint16_t(q * 4);
    const std::uint16_t quad[6] = {v, std::uint16_t(v + 1), std::uint16_t(v + 2),
                                   v, std::uint16_t(v + 2), std::uint16_t(v + 3)};
    std::copy(quad, quad + 6, indices_.begin() + q * 6);
  }
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) device.DestroyTexture(texture_);
}

void GlyphAtlas::Reset() {
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  // Old texels stay until new slots overwrite them.
}

bool GlyphAtlas::Insert(const platform::GlyphImage& g, int& x, int& y) {
  // A slot is the glyph with a cleared border all round; slots never overlap, so texels
  // of an earlier generation never show through the border.
  const int w = g.width + 2 * kPad, h = g.height + 2 * kPad;
  if (w > kSize || h > kSize) return false;
  if (shelfX_ + w > kSize) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kSize) return false;
  const int sx = shelfX_, sy = shelfY_;
  shelfX_ += w;
  if (h > shelfHeight_) shelfHeight_ = h;
  x = sx + kPad;
  y = sy + kPad;
  upload_.assign(std::size_t(w) * h * 4, 255);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const int gx = col - kPad, gy = row - kPad;
      const bool inside = gx >= 0 && gy >= 0 && gx < g.width && gy < g.height;
      upload_[(std::size_t(row) * w + col) * 4 + 3] = inside ? g.pixels[std::size_t(gy) * g.pitch + gx] : 0;
    }
  }
  if (texture_) device.UpdateTexture(texture_, sx, sy, w, h, upload_);
  return true;
}

void GlyphAtlas::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         std::uint32_t argb) {
  if (queued_ == kBatchQuads) Flush();
  constexpr float inv = 1.0f / kSize;
  gfx::VertexPCT* v = &vertices_[std::size_t(queued_) * 4];
  // Clockwise on screen, so counter-clockwise culling keeps it.
  v[0] = {x0, y0, 0, argb, u0 * inv, v0 * inv};
  v[1] = {x1, y0, 0, argb, u1 * inv, v0 * inv};
  v[2] = {x1, y1, 0, argb, u1 * inv, v1 * inv};
  v[3] = {x0, y1, 0, argb, u0 * inv, v1 * inv};
  ++queued_;
}

void GlyphAtlas::Flush() {
  if (queued_ == 0) return;
  device.SetTexture(0, texture_);
  device.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PCT, vertices_.data(), queued_ * 4,
                  std::span<const std::uint16_t>(indices_.data(), std::size_t(queued_) * 6));
  queued_ = 0;
}
