// The glyph cache texture shared by every font: coverage bitmaps packed in shelves
// into one RGBA texture (white, alpha = coverage), and the quad batch that draws from
// it. When the texture is full it starts over; fonts notice by the generation number
// and rasterise again. Drawing text never allocates once its glyphs are cached.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/font.h"
#include "platform/gfx/device.h"

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kBatchQuads = 256;

  explicit GlyphAtlas(gfx::Device& device);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Copies the glyph into free space and returns its top-left texel. False when the
  // texture is full (the caller flushes, calls Reset and tries again).
  bool Insert(const platform::GlyphImage& glyph, int& x, int& y);
  void Reset();
  unsigned Generation() const { return generation_; }

  // Queues one screen quad (pixels) textured with the texel rectangle (u0, v0)-(u1, v1).
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               std::uint32_t argb);
  // Draws the queued quads.
  void Flush();

  gfx::Device& device;

 private:
  gfx::Texture texture_;
  unsigned generation_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::vector<std::uint8_t> upload_;
  std::array<gfx::VertexPCT, kBatchQuads * 4> vertices_{};
  std::array<std::uint16_t, kBatchQuads * 6> indices_{};
  int queued_ = 0;
};
