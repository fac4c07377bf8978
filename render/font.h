// A font of the font list: a face at the size, width, weight and slant of its
// description, its glyph metrics, and text drawing from the shared glyph cache.
// Text is GBK; rectangles are in pixels of the current render target.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/font.h"
#include "platform/gfx/device.h"
#include "render/glyph_atlas.h"
#include "render/text_layout.h"

class CFont : public TextMetrics {
 public:
  CFont() = default;
  CFont(CFont&&) noexcept = default;
  CFont& operator=(CFont&&) noexcept = default;

  // False when no face can be opened. atlas may be null: the font then measures
  // but draws nothing.
  bool Create(const platform::FontDesc& desc, GlyphAtlas* atlas);
  bool IsCreated() const { return face_.IsOpen(); }

  int Advance(char32_t cp) override;
  int LineHeight() const override { return face_.LineHeight(); }

  // Draws text into rect with the layout format flags (text_layout.h) in an ARGB
  // colour, clipped to rect unless kTextNoClip. Returns the height of the text. Leaves
  // texture stage 0 on the glyph cache; the transforms are restored.
  int DrawText(std::string_view text, const TextRect& rect, unsigned format, std::uint32_t argb);
  // Height of text wrapped to widthLimit.
  int MeasureHeight(std::string_view text, int widthLimit) { return MeasureTextHeight(*this, text, widthLimit); }

  const platform::FontFace& Face() const { return face_; }
  platform::FontDesc desc;

 private:
  struct Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;  // bitmap placement from the pen
    int tx = 0, ty = 0;                            // texel position in the cache
    unsigned generation = 0;                       // cache generation of tx, ty; 0 = none
    bool known = false;
  };
  friend class GlyphPlacer;

  Glyph& Find(char32_t cp);
  // Makes sure the glyph's bitmap is in the cache; false when it cannot be placed.
  bool Cache(char32_t cp, Glyph& g);

  platform::FontFace face_;
  GlyphAtlas* atlas_ = nullptr;
  std::array<Glyph, 128> ascii_{};
  std::unordered_map<char32_t, Glyph> others_;
};
