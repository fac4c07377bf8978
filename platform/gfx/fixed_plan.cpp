/*
 * Works out a FixedDrawPlan from the render state before a draw. ConstantAlpha predicts the alpha
 * every pixel will get, AlphaTestPasses judges it the way the pixel stage would, and PlanFixedDraw
 * uses both to skip the draw, drop the per-pixel test or drop blending, then packs the switches
 * that choose a program build into a key. FixedDefines turns that key back into #define lines for
 * the shader source.
 */
#include "platform/gfx/fixed_plan.h"

#include <algorithm>
#include <cmath>

namespace gfx {

float ConstantAlpha(const RenderState& rs, const Material& material, Layout layout, TextureAlpha texture) {
  // Per-vertex colours vary; else lit: the material's diffuse alpha, clamped; unlit: white.
  const bool colours = layout == Layout::PCT || layout == Layout::PC;
  // -1 marks a varying alpha. With no texture bound the texture alpha counts as 1, so Modulate
  // reduces to the diffuse alpha.
  const float diffuse = colours ? -1.0f : rs.lighting ? std::clamp(material.diffuse.a, 0.0f, 1.0f) : 1.0f;
  const float tex = texture == TextureAlpha::Varies ? -1.0f : 1.0f;
  switch (rs.alphaOp) {
    case StageOp::SelectTexture: return tex;
    case StageOp::SelectDiffuse: return diffuse;
    case StageOp::Modulate: return tex < 0 || diffuse < 0 ? -1.0f : diffuse;
  }
  return -1;
}

bool AlphaTestPasses(Compare func, float alpha, uint8_t ref) {
  // Alpha is rounded to 0..255 like a stored byte: 0.5 gives floor(128.0) = 128, so GreaterEqual
  // with ref 128 passes.
  const int a = static_cast<int>(std::floor(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
  switch (func) {
    case Compare::Never: return false;
    case Compare::Less: return a < ref;
    case Compare::Equal: return a == ref;
    case Compare::LessEqual: return a <= ref;
    case Compare::Greater: return a > ref;
    case Compare::NotEqual: return a != ref;
    case Compare::GreaterEqual: return a >= ref;
    case Compare::Always: return true;
  }
  return true;
}

FixedDrawPlan PlanFixedDraw(const RenderState& rs, const Material& material, const Light (&lights)[kMaxLights],
                            const bool (&lightOn)[kMaxLights], Layout layout, TextureAlpha texture) {
  FixedDrawPlan plan;
  const float alpha = ConstantAlpha(rs, material, layout, texture);
  // Always already passes every pixel, so it never needs a test.
  bool alphaTest = rs.alphaTest && rs.alphaFunc != Compare::Always;
  // Never rejects whatever the alpha, so it is decided here even when alpha varies.
  if (alphaTest && (alpha >= 0 || rs.alphaFunc == Compare::Never)) {
    // One verdict for every pixel: no test at all, or no draw.
    if (!AlphaTestPasses(rs.alphaFunc, alpha, rs.alphaRef)) {
      plan.draw = false;
      return plan;
    }
    alphaTest = false;
  }
  // "src * 1 + dest * 0" is the source itself.
  const bool copies = (rs.srcBlend == Blend::One && rs.destBlend == Blend::Zero) ||
                      (rs.srcBlend == Blend::SrcAlpha && rs.destBlend == Blend::InvSrcAlpha && alpha == 1.0f);
  // SrcAlpha/InvSrcAlpha copies only when alpha is exactly 1; a varying alpha (-1) keeps blending
  // on.
  plan.blend = rs.alphaBlend && !copies;

  uint32_t key = 0;
  if (layout == Layout::PCT || layout == Layout::PC) key |= kKeyHasColor;
  if (rs.lighting) {
    key |= kKeyLighting;
    if (rs.normalizeNormals) key |= kKeyNormalize;
    if (rs.specular) key |= kKeySpecular;
    uint32_t count = 0;
    for (int i = 0; i < kMaxLights; ++i) {
      if (!lightOn[i]) continue;
      // Enabled lights are packed in index order: with lights 0 and 2 on, light 0's type goes to
      // bits 8-9 and light 2's to bits 10-11.
      key |= (static_cast<uint32_t>(lights[i].type) & 3u) << (kKeyLightTypeShift + 2 * count);
      ++count;
    }
    key |= count << kKeyLightCountShift;
  }
  if (texture != TextureAlpha::None) key |= kKeyHasTex;
  key |= static_cast<uint32_t>(rs.colorOp) << kKeyColorOpShift;
  key |= static_cast<uint32_t>(rs.alphaOp) << kKeyAlphaOpShift;
  if (alphaTest) key |= kKeyAlphaTest;
  if (rs.fog) key |= kKeyFog;
  plan.key = key;
  return plan;
}

std::string FixedDefines(uint32_t key) {
  // The general program takes every switch as a uniform, so it needs no defines.
  if (key & kFixedGeneral) return {};
  auto flag = [&](const char* name, bool on) { return std::string("#define ") + name + (on ? " true\n" : " false\n"); };
  auto number = [](const char* name, uint32_t v) { return std::string("#define ") + name + " " + std::to_string(v) + "\n"; };
  const bool lighting = key & kKeyLighting;
  std::string s = flag("LIGHTING", lighting) + flag("HAS_COLOR", key & kKeyHasColor) +
                  flag("NORMALIZE", key & kKeyNormalize) + flag("SPECULAR", key & kKeySpecular) +
                  flag("SPECULAR_ADD", lighting && (key & kKeySpecular));
  const uint32_t count = (key >> kKeyLightCountShift) & 15u;
  s += number("LIGHT_COUNT", count);
  s += "#define LIGHT_TYPES ";
  for (uint32_t i = 0; i < kMaxLights; ++i)
    s += std::to_string(i < count ? (key >> (kKeyLightTypeShift + 2 * i)) & 3u : 0u) + (i + 1 < kMaxLights ? "," : "\n");
  s += flag("HAS_TEX", key & kKeyHasTex) + number("COLOR_OP", (key >> kKeyColorOpShift) & 3u) +
       number("ALPHA_OP", (key >> kKeyAlphaOpShift) & 3u) + flag("ALPHA_TEST", key & kKeyAlphaTest) +
       flag("FOG", key & kKeyFog);
  return s;
}

}  // namespace gfx
