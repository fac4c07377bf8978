/*
 * Turns font descriptions into FreeType faces and rasterised glyphs. FindFace looks first among
 * the game's own fonts, which UseGameFonts loads from a folder and keeps in memory, and then asks
 * the system. FontFace::Open sizes the chosen face to a cell height and sets its width scale and
 * slant through a transform. Rasterise draws a code point from that face, or from a lazily opened
 * Chinese fallback face when the main face lacks it. NextGbkCodePoint decodes GBK through a table
 * filled once from sys::GbkPair.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "platform/font_info.h"
#include "platform/font_match.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/text_sys.h"

namespace platform {
namespace {

using sys::FaceMatch;

// --- GBK decoding table -------------------------------------------------------------

constexpr int kTrailCount = 0xFF - 0x40;  // trail bytes 0x40..0xFE

// Indexed by (lead - 0x81) * kTrailCount + (trail - 0x40): lead 0x81 with trail 0x40 is slot 0,
// and lead 0x82 with trail 0x40 is slot 191. Slots for trail 0x7F stay 0.
struct GbkTable {
  std::array<char16_t, 126 * kTrailCount> map{};  // 0 = no character
  GbkTable() {
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) map[(lead - 0x81) * kTrailCount + (trail - 0x40)] = sys::GbkPair(lead, trail);
  }
};

const GbkTable& Gbk() {
  static const GbkTable table;
  return table;
}

// --- FreeType -----------------------------------------------------------------------

FT_Library Library() {
  // The library is created once and released at exit; if creation fails, lib stays null, which
  // OpenFtFace and UseGameFonts check.
  struct Holder {
    FT_Library lib = nullptr;
    Holder() { FT_Init_FreeType(&lib); }
    ~Holder() { if (lib) FT_Done_FreeType(lib); }
  };
  static Holder holder;
  return holder.lib;
}

// Windows Chinese face names written in ASCII: their closest face is a Chinese one.
bool IsChineseFamily(std::string_view utf8) {
  static constexpr std::string_view kNames[] = {
      "simsun", "nsimsun", "simhei", "kaiti", "kaiti_gb2312", "fangsong", "fangsong_gb2312",
      "microsoft yahei", "dengxian", "mingliu", "pmingliu", "ms song", "ms hei", "youyuan", "lisu"};
  // Any byte at 0x80 or above counts as a Chinese name without a lookup.
  for (unsigned char c : utf8)
    if (c >= 0x80) return true;
  const std::string lower = ascii::Lower(utf8);
  return std::find(std::begin(kNames), std::end(kNames), lower) != std::end(kNames);
}

// The game's own fonts. A face opened from memory reads its file's bytes for as long as
// it lives, so the bytes stay until exit even when another folder is used.
struct GameFonts {
  std::string folder;
  // Each file's bytes sit behind a unique_ptr, so their address survives the vector growing;
  // FaceInfo::bytes points at them.
  std::vector<std::unique_ptr<const std::string>> files;
  std::vector<sys::FaceInfo> faces;
};

GameFonts& Game() {
  static GameFonts fonts;
  return fonts;
}

bool IsFontFile(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // Takes the extension after the last dot, in lower case: "A.TTF" matches, while "ttf" with no
  // dot does not.
  const std::string ext = ascii::Lower(name.substr(dot));
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

bool FindGameFace(const std::string& family, int weight, bool italic, FaceMatch& m) {
  if (family.empty()) return false;
  const sys::FaceInfo* f = sys::Closest(sys::OfFamily(Game().faces, ascii::Lower(family)), weight, italic);
  if (!f) return false;
  m = sys::MatchOf(*f, weight, italic);
  // A face from the game's fonts always counts as exact, even when its weight or slant differs
  // from the request.
  m.exact = true;
  return true;
}

// The face a family resolves to: the game's own, else the system's.
FaceMatch FindFace(const std::string& family, int weight, bool italic) {
  FaceMatch m;
  if (FindGameFace(family, weight, italic, m)) return m;
  return sys::FindFace(family, weight, italic, IsChineseFamily(family) ? "zh-cn" : nullptr);
}

// The face for characters a face lacks: the game's own Chinese face, else the system's.
FaceMatch CjkFallback() {
  for (const sys::FaceInfo& f : Game().faces)
    if (f.cjk && !f.italic) return sys::MatchOf(f, 400, false);
  // The system's choice is looked up once and reused by every later call that finds no game face.
  static const FaceMatch system = sys::FindFace("", 400, false, "zh-cn");
  return system;
}

// Sizes face so that its Windows cell (win ascent + win descent, else hhea) is
// cellHeight pixels; returns the ascent in pixels.
int SizeFace(FT_Face face, int cellHeight) {
  // Example: win ascent 1800, win descent 200, 2048 units per em, cell 20: em = 20 * 2048 / 2000 =
  // 20.48 px, set as 1311 in 26.6, and the ascent is 1800 * 20 / 2000 = 18.
  double asc = face->ascender, desc = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  }
  // A font reporting no vertical extent is treated as 80% above and 20% below the baseline.
  if (asc + desc <= 0) {
    asc = face->units_per_EM * 0.8;
    desc = face->units_per_EM * 0.2;
  }
  const double em = cellHeight * face->units_per_EM / (asc + desc);
  FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
  return int(std::lround(asc * cellHeight / (asc + desc)));
}

// Average character width at the current size: OS/2's figure when it is plausible for
// Latin text, else the mean advance of the lower-case letters.
double NaturalWidth(FT_Face face) {
  const double pxPerUnit = face->size->metrics.x_ppem / double(face->units_per_EM);
  // An average width of 0.6 em or more is not believed, and the letters are measured instead.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->xAvgCharWidth > 0 && os2->xAvgCharWidth < face->units_per_EM * 0.6)
    return os2->xAvgCharWidth * pxPerUnit;
  double sum = 0;
  int n = 0;
  for (char c = 'a'; c <= 'z'; ++c) {
    const FT_UInt g = FT_Get_Char_Index(face, FT_ULong(c));
    if (g && FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING) == 0) {
      sum += face->glyph->advance.x / 64.0;
      ++n;
    }
  }
  // With no lower-case letters, the width is half the em in pixels.
  return n ? sum / n : face->size->metrics.x_ppem * 0.5;
}

FT_Face OpenFtFace(const FaceMatch& m) {
  FT_Face face = nullptr;
  if ((m.file.empty() && !m.bytes) || !Library()) return nullptr;
  if (m.bytes) {
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(m.bytes->data()), FT_Long(m.bytes->size()),
                           m.index, &face) != 0)
      return nullptr;
  } else if (!sys::OpenFaceFile(Library(), m.file, m.index, &face)) {
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return face;
}

}  // namespace

// pos must be below text.size() and moves past the bytes consumed. Example: "\x81\x30" gives
// U+FFFD with only the lead consumed, and the next call returns '0'.
char32_t NextGbkCodePoint(std::string_view text, std::size_t& pos) {
  const unsigned char b = static_cast<unsigned char>(text[pos++]);
  if (b < 0x80) return b;
  if (b == 0x80) return 0x20AC;
  // A lead byte of 0xFF, or one at the end of text, consumes one byte.
  if (b == 0xFF || pos >= text.size()) return 0xFFFD;
  const unsigned char t = static_cast<unsigned char>(text[pos]);
  if (t < 0x40 || t == 0x7F || t == 0xFF) return 0xFFFD;  // not a trail byte: leave it
  ++pos;
  const char16_t c = Gbk().map[(b - 0x81) * kTrailCount + (t - 0x40)];
  // A well-formed pair with no character in the table consumes both bytes.
  return c ? c : 0xFFFD;
}

int UseGameFonts(std::string_view engineFolder) {
  GameFonts& game = Game();
  const std::string folder = NativePath(engineFolder);
  // The same native folder returns the earlier count without rescanning.
  if (folder == game.folder) return static_cast<int>(game.faces.size());
  game.folder = folder;
  game.faces.clear();
  std::vector<std::string> names = ScanFolder(engineFolder, "*");
  std::sort(names.begin(), names.end());  // the same choice among equals on every system
  for (const std::string& name : names) {
    if (!IsFontFile(name) || !Library()) continue;
    const std::string path = std::string(engineFolder) + "\\" + name;
    auto bytes = std::make_unique<std::string>();
    if (!ReadWholeFile(path, *bytes) || bytes->empty()) continue;
    const auto* data = reinterpret_cast<const FT_Byte*>(bytes->data());
    bool used = false;
    // count starts at 1 and becomes num_faces once the first face opens, so every face of a
    // collection is read; a face that fails to open ends that file.
    for (int index = 0, count = 1; index < count; ++index) {
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(Library(), data, FT_Long(bytes->size()), index, &face) != 0) break;
      count = static_cast<int>(face->num_faces);
      sys::FaceInfo info;
      info.file = NativePath(path);
      info.bytes = bytes.get();
      info.index = index;
      if (sys::ReadFaceInfo(face, info)) {
        game.faces.push_back(std::move(info));
        used = true;
      }
      FT_Done_Face(face);
    }
    // Only files that gave at least one face keep their bytes; the rest are freed here.
    if (used) game.files.push_back(std::move(bytes));
  }
  return static_cast<int>(game.faces.size());
}

std::string MatchFontFile(std::string_view gbkFamily, bool* exact) {
  const std::string family = GbkToUtf8(gbkFamily);
  const FaceMatch m = FindFace(family, 400, false);
  if (exact) *exact = m.exact;
  return m.file;
}

struct FontFace::Impl {
  FT_Face face = nullptr;
  FT_Face fallback = nullptr;
  bool fallbackTried = false;
  std::string family;
  bool substitute = false;
  int lineHeight = 0;
  int cellHeight = 0;
  int ascent = 0;
  FT_Matrix matrix{0x10000, 0, 0, 0x10000};
  FT_Matrix fallbackMatrix{0x10000, 0, 0, 0x10000};
  bool embolden = false;
  bool fallbackEmbolden = false;
  std::vector<std::uint8_t> scratch;

  ~Impl() {
    if (fallback) FT_Done_Face(fallback);
    if (face) FT_Done_Face(face);
  }

  // Opened at most once, even when that fails, then sized to this face's cell and given the
  // fallback transform; Open sets both before any Rasterise can call it.
  FT_Face Fallback() {
    if (!fallbackTried) {
      fallbackTried = true;
      const FaceMatch m = CjkFallback();
      if (!m.file.empty() || m.bytes) {
        fallback = OpenFtFace(m);
        if (fallback) {
          SizeFace(fallback, cellHeight);
          FT_Set_Transform(fallback, &fallbackMatrix, nullptr);
        }
      }
    }
    return fallback;
  }
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

bool FontFace::Open(const FontDesc& desc) {
  // Reset first, so a failed Open leaves the face closed.
  impl_.reset();
  const std::string family = GbkToUtf8(desc.face);
  // A weight of 0 or less means 400; any other weight is held within 1..1000.
  const int weight = desc.weight <= 0 ? 400 : std::clamp(desc.weight, 1, 1000);
  FaceMatch m = FindFace(family, weight, desc.italic);
  FT_Face face = OpenFtFace(m);
  if (!face) return false;
  auto impl = std::make_unique<Impl>();
  impl->face = face;
  impl->family = m.family;
  impl->substitute = !m.exact;
  // A negative height is the em height; 0 asks for the default size. Sizes beyond what
  // the glyph cache can hold are cut to it, so a typo in a font file cannot overflow.
  auto magnitude = [](int v) { return static_cast<int>(std::min<long long>(std::llabs(v), 1024)); };
  int cell = desc.height == 0 ? 16 : magnitude(desc.height);
  impl->ascent = SizeFace(face, cell);
  // Example: height -12 sets a 12 px em, and the cell becomes the face's rounded ascender minus
  // descender at that size, replacing the SizeFace result.
  if (desc.height < 0) {
    FT_Set_Char_Size(face, 0, cell * 64, 72, 72);
    cell = int(std::lround((face->size->metrics.ascender - face->size->metrics.descender) / 64.0));
    impl->ascent = int(std::lround(face->size->metrics.ascender / 64.0));
  }
  impl->cellHeight = cell;
  impl->lineHeight = cell;
  double scaleX = 1.0;
  if (desc.width != 0) {
    const double natural = NaturalWidth(face);
    // Example: width 8 with a natural width of 10 px gives scaleX 0.8, written as 52429 in the
    // 16.16 matrix.
    if (natural > 0) scaleX = magnitude(desc.width) / natural;
  }
  const double shear = desc.italic ? m.shear : 0.0;
  impl->matrix = FT_Matrix{FT_Fixed(std::lround(scaleX * 0x10000)), FT_Fixed(std::lround(shear * 0x10000)), 0,
                           0x10000};
  FT_Set_Transform(face, &impl->matrix, nullptr);
  impl->embolden = m.embolden;
  // The fallback face is a regular upright one: slant and embolden it as asked.
  impl->fallbackMatrix = impl->matrix;
  impl->fallbackMatrix.xy = desc.italic ? FT_Fixed(0.2 * 0x10000) : 0;
  impl->fallbackEmbolden = weight >= 600;
  impl_ = std::move(impl);
  return true;
}

bool FontFace::IsOpen() const { return impl_ != nullptr; }

const std::string& FontFace::Family() const {
  static const std::string none;
  return impl_ ? impl_->family : none;
}

bool FontFace::IsSubstitute() const { return impl_ && impl_->substitute; }
int FontFace::LineHeight() const { return impl_ ? impl_->lineHeight : 0; }
int FontFace::Ascent() const { return impl_ ? impl_->ascent : 0; }

bool FontFace::HasGlyph(char32_t cp) const {
  return impl_ && FT_Get_Char_Index(impl_->face, cp) != 0;
}

bool FontFace::Rasterise(char32_t cp, GlyphImage& out) {
  out = GlyphImage{};
  if (!impl_) return false;
  // Such characters return true with the empty image set above.
  if (cp < 0x20) return true;  // control characters take no room
  FT_Face face = impl_->face;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  // When the main face lacks the code point, the fallback is tried; if the fallback lacks it too,
  // index 0 draws the main face's missing-glyph shape.
  if (index == 0) {
    if (FT_Face fb = impl_->Fallback()) {
      if (FT_UInt i = FT_Get_Char_Index(fb, cp)) {
        face = fb;
        index = i;
      }
    }
  }
  // A glyph that fails to load or render still returns true, with the empty image.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return true;
  FT_GlyphSlot slot = face->glyph;
  if (face == impl_->face ? impl_->embolden : impl_->fallbackEmbolden) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return true;
  // The 26.6 advance is rounded to whole pixels: 600 (9.375 px) gives (600 + 32) >> 6 = 9.
  out.advance = int((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bm = slot->bitmap;
  out.width = int(bm.width);
  out.height = int(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // An 8-bit top-down bitmap is handed out directly and stays valid only until this face loads
  // another glyph.
  if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays == 256 && bm.pitch >= 0) {
    out.pixels = bm.buffer;
    out.pitch = bm.pitch;
    return true;
  }
  // Mono strikes or other gray levels: expand to 8-bit coverage.
  auto& s = impl_->scratch;
  s.assign(std::size_t(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) {
      unsigned v = 0;
      // Mono packs eight pixels per byte with the leftmost in the top bit: x = 10 reads byte 1,
      // bit 5. Gray with num_grays 4 scales level 3 to 255.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
      else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays > 1) v = row[x] * 255u / (bm.num_grays - 1);
      s[std::size_t(y) * out.width + x] = std::uint8_t(v);
    }
  }
  out.pixels = s.data();
  out.pitch = out.width;
  return true;
}

}  // namespace platform
