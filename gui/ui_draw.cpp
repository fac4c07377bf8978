// Drawing a layer: each control's image layers as textured quads, then its caption.
#include <algorithm>
#include <array>
#include <cstdint>

#include "gui/ui_layer.h"
#include "render/renderer.h"

namespace gui {

namespace {

// Word breaking is always on; alignment values other than centre and end keep the text at the left
// or top.
unsigned TextFormat(const UIControl& c) {
  unsigned f = kTextWordBreak;
  if (c.alignH == kAlignCenter) f |= kTextCenter;
  else if (c.alignH == kAlignEnd) f |= kTextRight;
  if (c.alignV == kAlignCenter) f |= kTextVCenter;
  else if (c.alignV == kAlignEnd) f |= kTextBottom;
  return f;
}

void DrawQuad(gfx::Device& d, const UIControl& c, const AtlasRect& r, std::uint32_t argb) {
  // Corners come from the current interpolated values, in virtual 640 x 480 units.
  const float x0 = c.x.value, y0 = c.y.value, x1 = x0 + c.width.value, y1 = y0 + c.height.value;
  const std::array<gfx::VertexPCT, 4> v{{
      {x0, y0, 0, argb, r.left, r.top},
      {x1, y0, 0, argb, r.right, r.top},
      {x0, y1, 0, argb, r.left, r.bottom},
      {x1, y1, 0, argb, r.right, r.bottom},
  }};
  // Two triangles over the four corners: 0,1,2 is the top-left half, 2,1,3 the bottom-right half.
  static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
  d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PCT, v.data(), 4, kIndices);
}

}  // namespace

void UILayer::Draw() {
  Renderer* renderer = g_pD3DRenderer;
  gfx::Device* d = renderer ? renderer->Device() : nullptr;
  // Without a renderer, a device or any control, nothing is drawn.
  if (!d || order_.empty()) return;
  gfx::Material m;
  m.ambient = {1, 1, 1, 1};
  m.diffuse = m.specular = m.emissive = {0, 0, 0, 1};
  m.power = 0;
  d->SetMaterial(m);
  CFontEntry* textFont = font ? font : renderer->fonts.DefaultFont();
  // Scale from the virtual screen to device pixels, used only for the caption rectangle; a
  // 1280-wide device gives sx 2.
  const float sx = static_cast<float>(d->Width()) / 640.0f, sy = static_cast<float>(d->Height()) / 480.0f;

  for (const UIControl* control : order_) {
    const UIControl& c = *control;
    // States are set again for each control, because the previous control's caption drawing may
    // have changed them.
    d->SetAlphaBlend(true);
    d->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
    d->SetColorOp(gfx::StageOp::Modulate);
    d->SetAlphaOp(gfx::StageOp::Modulate);
    d->SetTexture(0, atlas.texture.texture);  // text drawing may have moved it
    for (const ControlImage& image : c.images) {
      const Color4& col = image.color.current;
      // Layers at or below 16/255 alpha, or without an atlas rectangle, are skipped.
      if (col.a <= kMinDrawnAlpha || image.rect < 0) continue;
      // Each layer's blend mode is set for its quad alone and restored right after it.
      renderer->SetBlendMode(image.mode);
      DrawQuad(*d, c, atlas.Rect(image.rect), ToArgb(col));
      renderer->RestoreBlendMode(image.mode);
    }
    // A caption is drawn only on a control with at least one image layer, in the first layer's
    // current colour.
    if (c.text.empty() || c.images.empty() || !textFont || !textFont->created) continue;
    TextRect r{ToTextCoord(c.x.value * sx), ToTextCoord(c.y.value * sy), ToTextCoord((c.x.value + c.width.value) * sx),
               ToTextCoord((c.y.value + c.height.value) * sy)};
    textFont->font.DrawText(c.text, r, TextFormat(c), ToArgb(c.images[0].color.current));
  }
}

}  // namespace gui
