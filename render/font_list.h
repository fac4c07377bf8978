// The font list: one font per section of "$\global\GlobalFonts.txt", found by name.
// It owns the glyph cache the fonts draw from.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/device.h"
#include "render/array_list.h"
#include "render/font.h"
#include "render/glyph_atlas.h"

struct CFontEntry {
  CFont font;        // not created when the font could not be made
  bool created = false;
  std::string name;  // section name in the font file
};

class CFontList {
 public:
  static constexpr std::string_view kClassName = "CFontList";

  // Reads "$\global\GlobalFonts.txt" (making "$\global\" the current directory) and
  // creates its fonts on device. Null device: warns per font and creates none.
  // Always succeeds.
  bool LoadFonts(gfx::Device* device);
  // Reads the font file at path, relative to the current directory (used by LoadFonts).
  bool LoadFontFile(gfx::Device* device, std::string_view path);
  // First entry named exactly name, or null.
  CFontEntry* FindFont(std::string_view name);
  CFontEntry* DefaultFont() { return defaultFont; }
  // Height of text wrapped to widthLimit with font; 0 without a font.
  int MeasureTextHeight(CFontEntry* font, std::string_view text, int widthLimit);
  // Releases every font and the glyph cache (device loss, exit).
  void Clear();

  ArrayList<CFontEntry> fonts{kClassName, "fonts"};
  CFontEntry* defaultFont = nullptr;
  std::unique_ptr<GlyphAtlas> glyphs;
};
