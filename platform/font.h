// Font faces: found by family name through fontconfig, rasterised with FreeType to
// 8-bit coverage bitmaps. Sizes follow the Windows logical-font rules the game data
// was written for: height is the cell height (ascent + descent) in pixels, width the
// average character width (0 = natural), weight 100..900, italic synthesised when the
// face has no italic. A family that is not installed falls back to the closest
// installed face (a Chinese face for Chinese names), and characters the face lacks
// come from a CJK fallback face.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontDesc {
  std::string face;  // family name, GBK
  int height = 25;
  int width = 10;
  int weight = 300;
  bool italic = false;
};

// One rasterised glyph. pixels points into the face's scratch buffer and stays valid
// until the next Rasterise call on the same face.
struct GlyphImage {
  int width = 0, height = 0;  // bitmap size
  int left = 0;               // bitmap left edge relative to the pen
  int top = 0;                // bitmap top edge, pixels above the baseline
  int advance = 0;            // pen advance in whole pixels
  const std::uint8_t* pixels = nullptr;
  int pitch = 0;
};

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(FontFace&&) noexcept;
  FontFace& operator=(FontFace&&) noexcept;

  // False when no face at all can be opened (no fonts installed).
  bool Open(const FontDesc& desc);
  bool IsOpen() const;
  // The family actually used (UTF-8) and whether it differs from the one asked for.
  const std::string& Family() const;
  bool IsSubstitute() const;
  // Cell height (the line spacing) and ascent in pixels.
  int LineHeight() const;
  int Ascent() const;
  // True when the face itself (not the fallback) has a glyph for cp.
  bool HasGlyph(char32_t cp) const;
  // Metrics and coverage bitmap of cp, from the face, else the CJK fallback face,
  // else the face's missing-glyph box. False only when the face is not open.
  bool Rasterise(char32_t cp, GlyphImage& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Makes the font files (TTF, OTF, TTC) of a game's folder (engine path; the game root's
// "Fonts") found by their family names before the system's fonts, and its Chinese faces
// the fallback for characters a face lacks. Files are read whole, so an archive's fonts
// work too. A missing folder has none; the folder used last time is not read again.
// Returns the number of faces found.
int UseGameFonts(std::string_view engineFolder);

// The UTF-8 path of the installed face fontconfig picks for a family (GBK) name, and
// whether that face really is of that family. Empty when nothing matches.
std::string MatchFontFile(std::string_view gbkFamily, bool* exact = nullptr);

// Decodes the GBK character at text[pos] and advances pos past it. Single bytes are
// ASCII (0x80 is the euro sign); an undecodable pair gives U+FFFD; a lead byte at the
// end of the text gives U+FFFD. Allocation-free after the first call builds its table.
char32_t NextGbkCodePoint(std::string_view text, std::size_t& pos);

}  // namespace platform
