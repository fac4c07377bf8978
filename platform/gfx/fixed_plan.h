// What one draw through the fixed pipeline needs, worked out from the render state before
// the draw: which build of the pipeline's program to run, whether blending has any effect
// and whether the alpha test must run per pixel. A program built for one state has no
// branches for the others, and a program without a per-pixel alpha test lets the
// rasteriser test depth before shading: both are what a software rasteriser pays for per
// pixel. The plan never changes the picture; it only leaves out work whose result is known.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gfx/device_base.h"

namespace gfx {

// Alpha of the texture on stage 0: none bound, every texel 255, or anything else.
enum class TextureAlpha : uint8_t { None, Opaque, Varies };

struct FixedDrawPlan {
  bool draw = true;        // false: the alpha test rejects every pixel, nothing is drawn
  bool blend = false;      // blending on in the device
  uint32_t key = 0;        // the program build (FixedDefines)
};

// Bits of a program key; the general program (every switch a uniform) has kFixedGeneral.
enum FixedKeyBits : uint32_t {
  kKeyLighting = 1u << 0,
  kKeyHasColor = 1u << 1,
  kKeyNormalize = 1u << 2,
  kKeySpecular = 1u << 3,
  kKeyLightCountShift = 4,   // 4 bits
  kKeyLightTypeShift = 8,    // 2 bits per enabled light, in order
  kKeyHasTex = 1u << 24,
  kKeyColorOpShift = 25,     // 2 bits
  kKeyAlphaOpShift = 27,     // 2 bits
  kKeyAlphaTest = 1u << 29,
  kKeyFog = 1u << 30,
  kFixedGeneral = 1u << 31,
};

// The alpha every pixel of the draw gets when the state fixes it, else a negative number.
float ConstantAlpha(const RenderState& rs, const Material& material, Layout layout, TextureAlpha texture);
// The alpha test's verdict on an alpha value (0..1), as the pixel stage computes it.
bool AlphaTestPasses(Compare func, float alpha, uint8_t ref);

FixedDrawPlan PlanFixedDraw(const RenderState& rs, const Material& material, const Light (&lights)[kMaxLights],
                            const bool (&lightOn)[kMaxLights], Layout layout, TextureAlpha texture);

// The "#define" lines that build the fixed program for a key (empty for the general one).
std::string FixedDefines(uint32_t key);

}  // namespace gfx
