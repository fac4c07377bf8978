/*
 * Gives a font lazily filled glyph metrics and draws text through the shared glyph atlas. Find
 * rasterises a character once only for its metrics, kept in an array for codes below 128 and a map
 * for the rest. Cache places the bitmap in the atlas and stamps it with the atlas generation, so
 * positions from an earlier generation are placed again on use. DrawText switches the device to
 * pixel coordinates, lets LayoutText call GlyphPlacer for each character, flushes the queued quads
 * and restores the transforms.
 */
#include "render/font.h"

#include <algorithm>

bool CFont::Create(const platform::FontDesc& d, GlyphAtlas* atlas) {
  desc = d;
  atlas_ = atlas;
  ascii_ = {};
  others_.clear();
  return face_.Open(d);
}

CFont::Glyph& CFont::Find(char32_t cp) {
  // References into unordered_map stay valid when it grows, so GlyphPlacer can hold g across
  // Cache.
  Glyph& g = cp < 128 ? ascii_[cp] : others_[cp];
  if (!g.known) {
    platform::GlyphImage img;
    face_.Rasterise(cp, img);
    g.known = true;
    g.advance = img.advance;
    g.left = img.left;
    g.top = img.top;
    g.width = img.width;
    g.height = img.height;
  }
  return g;
}

int CFont::Advance(char32_t cp) { return Find(cp).advance; }

bool CFont::Cache(char32_t cp, Glyph& g) {
  // A generation matching the atlas means tx and ty still point at this glyph's bitmap.
  if (g.generation == atlas_->Generation()) return true;
  platform::GlyphImage img;
  if (!face_.Rasterise(cp, img)) return false;
  int x = 0, y = 0;
  if (!atlas_->Insert(img, x, y)) {
    // Full: draw what is queued while its texels are still there, then start over.
    atlas_->Flush();
    atlas_->Reset();
    // If the bitmap does not fit even after Reset, the glyph is skipped.
    if (!atlas_->Insert(img, x, y)) return false;
  }
  g.tx = x;
  g.ty = y;
  g.generation = atlas_->Generation();
  return true;
}

// Turns placed characters into clipped quads of the glyph cache.
class GlyphPlacer : public GlyphSink {
 public:
  GlyphPlacer(CFont& font, const TextRect& clip, bool clipping, std::uint32_t argb)
      : font_(font), clip_(clip), clipping_(clipping), argb_(argb) {}

  void Place(char32_t cp, int penX, int lineTop) override {
    CFont::Glyph& g = font_.Find(cp);
    if (g.width <= 0 || g.height <= 0) return;
    // top is the bitmap's rise above the baseline. Example: lineTop 10, ascent 20, top 15 give y0
    // = 15.
    int x0 = penX + g.left, y0 = lineTop + font_.face_.Ascent() - g.top;
    int x1 = x0 + g.width, y1 = y0 + g.height;
    int u0 = 0, v0 = 0;
    if (clipping_) {
      const int cx0 = std::max(x0, clip_.left), cy0 = std::max(y0, clip_.top);
      const int cx1 = std::min(x1, clip_.right), cy1 = std::min(y1, clip_.bottom);
      if (cx0 >= cx1 || cy0 >= cy1) return;
      // The texture origin shifts by as much as the screen edge was cut. Example: x0 95 with clip
      // left 100 gives u0 5. Glyphs clipped away completely never reach Cache, so they never take
      // atlas space.
      u0 = cx0 - x0;
      v0 = cy0 - y0;
      x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
    }
    if (!font_.Cache(cp, g)) return;
    // The texture span equals the drawn span in texels, so glyphs map one texel per pixel.
    const float tu = float(g.tx + u0), tv = float(g.ty + v0);
    font_.atlas_->AddQuad(float(x0), float(y0), float(x1), float(y1), tu, tv, tu + float(x1 - x0),
                          tv + float(y1 - y0), argb_);
  }

 private:
  CFont& font_;
  TextRect clip_;
  bool clipping_;
  std::uint32_t argb_;
};

int CFont::DrawText(std::string_view text, const TextRect& rect, unsigned format, std::uint32_t argb) {
  // Without an atlas or face, text is only laid out to return its height.
  if (!atlas_ || !face_.IsOpen()) return LayoutText(*this, text, rect, format, nullptr).Height();
  gfx::Device& device = atlas_->device;
  const Matrix world = device.World(), view = device.View(), projection = device.Projection();
  device.SetWorld(Matrix::Identity());
  device.SetView(Matrix::Identity());
  // The orthographic projection puts pixel (0,0) at the top-left with y running down. Blend and
  // stage settings are left as set here.
  device.SetProjection(
      Matrix::OrthoOffCenterLH(0, float(device.Width()), float(device.Height()), 0, 0, 1));
  device.SetAlphaBlend(true);
  device.SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  device.SetColorOp(gfx::StageOp::Modulate);
  device.SetAlphaOp(gfx::StageOp::Modulate);

  GlyphPlacer placer(*this, rect, !(format & kTextNoClip), argb);
  const TextRect used = LayoutText(*this, text, rect, format, &placer);
  // The queued quads are drawn while the pixel transforms are still in place.
  atlas_->Flush();

  device.SetWorld(world);
  device.SetView(view);
  device.SetProjection(projection);
  return used.Height();
}
