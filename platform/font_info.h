// What a font face says of itself (family names, the localised ones too, so "宋体" finds
// SimSun; weight, slant, Chinese coverage), read with FreeType, and the choice among
// faces of one family. Shared by the game's own fonts and the Windows font list. Only
// the platform layer includes this header.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "platform/font_match.h"

namespace platform::sys {

struct FaceInfo {
  std::string file;  // UTF-8 path; empty for a face held in memory
  const std::string* bytes = nullptr;  // the face file's bytes, when held in memory
  int index = 0;
  std::vector<std::string> families;  // lower case; the first is the face's own
  std::string family;                 // as the face writes it
  int weight = 400;
  bool italic = false;
  bool cjk = false;  // has Chinese characters
};

// False when the face names no family.
bool ReadFaceInfo(FT_Face face, FaceInfo& out);
// The faces of a family (lower case) among faces.
std::vector<const FaceInfo*> OfFamily(const std::vector<FaceInfo>& faces, const std::string& lowerFamily);
// The candidate closest to a weight and slant; nullptr when there is none.
const FaceInfo* Closest(const std::vector<const FaceInfo*>& candidates, int weight, bool italic);
// A match for f, with synthetic bold and oblique where it lacks them, as fontconfig does.
FaceMatch MatchOf(const FaceInfo& f, int weight, bool italic);

}  // namespace platform::sys
