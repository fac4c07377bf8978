/*
 * Reads a font description file section by section and appends one CFontEntry for each, in file
 * order. The first entry becomes the default font. One glyph atlas, made on the first load that
 * has a device, is shared by every font in the list. Clear drops the fonts before that atlas.
 */
#include "render/font_list.h"

#include "shell/paths.h"
#include "shell/report.h"
#include "data/config_file.h"
#include "platform/font.h"

namespace {

int IntOr(const ConfigFile& file, std::string_view key, int fallback) {
  const std::string v = file.GetString(key);
  // A missing or empty value gives the fallback; otherwise the leading integer is used.
  return v.empty() ? fallback : cfg::LeadingInt(v);
}

}  // namespace

bool CFontList::LoadFonts(gfx::Device* device) {
  // The game's own font files come before the system's.
  platform::UseGameFonts(paths::Resolve("$\\Fonts"));
  // The working directory stays changed after this call, which lets the bare file name below
  // resolve.
  paths::ChangeDirectory("$\\global\\");
  return LoadFontFile(device, "GlobalFonts.txt");
}

bool CFontList::LoadFontFile(gfx::Device* device, std::string_view path) {
  ConfigFile file(path);
  if (device && !glyphs) glyphs = std::make_unique<GlyphAtlas>(*device);
  for (const std::string& section : file.SectionNames()) {
    file.SelectSection(section);
    platform::FontDesc desc;
    desc.face = file.GetString("fontname");
    if (desc.face.empty()) {
      // ":字体文件无法读取" (font file cannot be read)
      report::Warning(kClassName, section + ":\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1");
      continue;
    }
    desc.height = IntOr(file, "height", 25);
    desc.width = IntOr(file, "width", 10);
    desc.weight = IntOr(file, "weight", 300);
    // Only the exact text "0" turns italic off.
    desc.italic = file.GetString("italic") != "0";
    CFontEntry entry;
    entry.name = section;
    if (!device) {
      report::Warning(kClassName, "Font Create Fail, g_pD3DRenderer = NULL");
    } else {
      entry.created = entry.font.Create(desc, glyphs.get());
      if (!entry.created) report::Warning(kClassName, "Font Create Fail:" + desc.face);
    }
    // Entries whose font failed are still appended, and their created flag stays false.
    fonts.Append(std::move(entry));
  }
  // The pointer stays valid until Clear, because list elements never move. It is always the first
  // entry of the whole list, and the function returns true whatever failed.
  if (fonts.Count() > 0) defaultFont = fonts.Get(0);
  return true;
}

CFontEntry* CFontList::FindFont(std::string_view name) {
  CFontEntry* found = nullptr;
  fonts.ForEach([&](CFontEntry& e) {
    // The first entry with the name wins, so later duplicates are never found; the result is null
    // when none matches.
    if (!found && e.name == name) found = &e;
  });
  return found;
}

int CFontList::MeasureTextHeight(CFontEntry* font, std::string_view text, int widthLimit) {
  if (!font || !font->created) return 0;
  return font->font.MeasureHeight(text, widthLimit);
}

void CFontList::Clear() {
  // The fonts hold pointers to the atlas, so they go first.
  fonts.Clear();
  defaultFont = nullptr;
  glyphs.reset();
}
