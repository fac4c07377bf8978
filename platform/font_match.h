// Finding installed font faces by family name, behind font.h: fontconfig on Linux
// (font_fontconfig.cpp), the Windows fonts folder read with FreeType on Windows
// (font_win32.cpp). Only the platform layer includes this header.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace platform::sys {

struct FaceMatch {
  std::string file;  // UTF-8 path; empty when nothing is installed
  const std::string* bytes = nullptr;  // the file's bytes, for a face held in memory
  int index = 0;     // face index in the file
  std::string family;  // first family name of the face
  bool exact = false;  // the face really is of the family asked for
  bool embolden = false;  // synthetic bold and oblique for this request
  double shear = 0;
};

// The best installed face for a family (UTF-8), weight (100..900) and slant; the family
// may be empty, then lang ("zh-cn") alone picks.
FaceMatch FindFace(const std::string& family, int weight, bool italic, const char* lang);
// FT_New_Face on a UTF-8 path.
bool OpenFaceFile(FT_Library library, const std::string& file, int index, FT_Face* face);

}  // namespace platform::sys
