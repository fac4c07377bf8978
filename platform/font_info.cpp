/*
 * Reads what a FreeType face says of itself and chooses among faces of one family. ReadFaceInfo
 * fills a FaceInfo with the face's own family plus the Microsoft-platform family and typographic
 * family names, lower-cased and without duplicates, along with its weight, slant and Chinese
 * coverage. OfFamily then keeps the faces that list a lower-case name, Closest picks the one
 * nearest a weight and slant, and MatchOf turns it into a FaceMatch that asks for synthetic bold
 * or oblique where the face lacks them.
 */
#include "platform/font_info.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>

#include "platform/ascii.h"

namespace platform::sys {
namespace {

// Name table strings in UTF-16BE (Microsoft platform) to UTF-8.
std::string Utf16BeName(const FT_SfntName& name) {
  std::string out;
  // An odd trailing byte is dropped, since a UTF-16 unit needs two bytes.
  for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
    char32_t c = char32_t((name.string[i] << 8) | name.string[i + 1]);
    // A high surrogate followed by a low one becomes one code point, for example D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is encoded as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < name.string_len) {
      const char32_t low = char32_t((name.string[i + 2] << 8) | name.string[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

int Distance(const FaceInfo& f, int weight, bool italic) {
  // Any slant mismatch outweighs any weight gap within 100..900. Asked for 400 upright, a 700
  // upright face scores 300 and a 400 italic face scores 1000, so the bold face is chosen.
  return std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
}

}  // namespace

bool ReadFaceInfo(FT_Face face, FaceInfo& f) {
  f.families.clear();
  f.family = face->family_name ? face->family_name : "";
  if (!f.family.empty()) f.families.push_back(ascii::Lower(f.family));
  for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face); i < n; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT) continue;
    if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
    std::string utf8 = ascii::Lower(Utf16BeName(name));
    if (!utf8.empty() && std::find(f.families.begin(), f.families.end(), utf8) == f.families.end())
      f.families.push_back(std::move(utf8));
  }
  // Without usWeightClass and without the bold flag, f.weight keeps whatever it held before the
  // call.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWeightClass)
    f.weight = os2->usWeightClass;
  else if (face->style_flags & FT_STYLE_FLAG_BOLD)
    f.weight = 700;
  f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  f.cjk = FT_Get_Char_Index(face, 0x4E2D) != 0 && FT_Get_Char_Index(face, 0x6587) != 0;  // 中, 文
  return !f.families.empty();
}

std::vector<const FaceInfo*> OfFamily(const std::vector<FaceInfo>& faces, const std::string& lowerFamily) {
  std::vector<const FaceInfo*> out;
  for (const FaceInfo& f : faces)
    if (std::find(f.families.begin(), f.families.end(), lowerFamily) != f.families.end()) out.push_back(&f);
  return out;
}

const FaceInfo* Closest(const std::vector<const FaceInfo*>& candidates, int weight, bool italic) {
  const FaceInfo* best = nullptr;
  for (const FaceInfo* f : candidates)
    if (!best || Distance(*f, weight, italic) < Distance(*best, weight, italic)) best = f;
  return best;
}

FaceMatch MatchOf(const FaceInfo& f, int weight, bool italic) {
  FaceMatch m;
  m.file = f.file;
  m.bytes = f.bytes;
  m.index = f.index;
  m.family = f.family;
  // Bold is synthesised only when 600 or more is asked of a face under 600, and shear only when
  // italic is asked of an upright face.
  m.embolden = weight >= 600 && f.weight < 600;
  m.shear = italic && !f.italic ? 0.2 : 0.0;
  return m;
}

}  // namespace platform::sys
