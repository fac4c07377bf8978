/*
 * Holds one sheet texture and the sub-rectangles cut from it, stored as texture coordinates and
 * handed out by index.
 */
#include "render/texture_atlas.h"

#include <algorithm>

#include "shell/report.h"

bool CTextureAtlas::Load(gfx::Device* device, std::string_view atlasName, int w, int h) {
  name = std::string(atlasName);
  width = w;
  height = h;
  texture.fileName = name;
  if (!texture.Load(device)) {
    report::Warning(kClassName, "Texture load error:" + name);
    return false;
  }
  return true;
}

// Pixel corners are divided by the size minus one, so the last pixel maps to 1.0: with width 257,
// x0 64 gives 0.25 and x1 256 gives 1.0.
int CTextureAtlas::AddRect(int x0, int y0, int x1, int y1) {
  // A one-pixel (or missing) size would divide by zero: treat it as one texel step.
  const float sx = float(std::max(width - 1, 1)), sy = float(std::max(height - 1, 1));
  rects.Append(AtlasRect{x0 / sx, y0 / sy, x1 / sx, y1 / sy, this});
  return rects.Count() - 1;
}

const AtlasRect& CTextureAtlas::Rect(int index) {
  // An index out of range returns defaultRect, the whole image, instead of failing.
  if (index < 0 || index >= rects.Count()) return defaultRect;
  return *rects.Get(index);
}

void CTextureAtlas::Clear() {
  rects.Clear();
  texture.Release();
  texture.fileName.clear();
  name.clear();
  width = height = 0;
}
