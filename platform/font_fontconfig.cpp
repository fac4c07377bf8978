// Font faces through fontconfig.
#include <fontconfig/fontconfig.h>

#include "platform/ascii.h"
#include "platform/font_match.h"

namespace platform::sys {
namespace {

bool FontConfigReady() {
  // Every pattern we match is destroyed at once, so the library's own caches can be
  // handed back at exit (leak checkers would report them otherwise).
  struct Holder {
    bool ok = FcInit() == FcTrue;
    ~Holder() {
      if (ok) FcFini();
    }
  };
  static const Holder holder;
  return holder.ok;
}

}  // namespace

// fontconfig's best face for a family, weight and slant; the family may be empty
// (then lang alone picks). Empty file when nothing is installed.
FaceMatch FindFace(const std::string& family, int weight, bool italic, const char* lang) {
  FaceMatch m;
  if (!FontConfigReady()) return m;
  FcPattern* pat = FcPatternCreate();
  if (!family.empty())
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pat, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!font) return m;
  FcChar8* s = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch) m.file = reinterpret_cast<char*>(s);
  FcPatternGetInteger(font, FC_INDEX, 0, &m.index);
  const std::string wanted = ascii::Lower(family);
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
    if (i == 0) m.family = reinterpret_cast<char*>(s);
    if (!wanted.empty() && ascii::Lower(reinterpret_cast<char*>(s)) == wanted) m.exact = true;
  }
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) m.embolden = embolden;
  FcMatrix* matrix = nullptr;
  if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) m.shear = matrix->xy;
  FcPatternDestroy(font);
  return m;
}

bool OpenFaceFile(FT_Library library, const std::string& file, int index, FT_Face* face) {
  return FT_New_Face(library, file.c_str(), index, face) == 0;
}

}  // namespace platform::sys
