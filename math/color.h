// Colours inside the engine are four floats 0..1; the device takes 32-bit ARGB.
#pragma once
#include <cstdint>

struct Color4 {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color4&, const Color4&) = default;
};

// 1 or more gives 255, 0 or less gives 0, otherwise value * 255 + 0.5 truncated.
inline uint32_t ChannelToByte(float v) {
  if (v >= 1.0f) return 255;
  if (!(v > 0.0f)) return 0;  // also NaN (a script's 0/0), whose cast is undefined
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
inline uint32_t ToArgb(const Color4& c) {
  return ChannelToByte(c.a) << 24 | ChannelToByte(c.r) << 16 | ChannelToByte(c.g) << 8 | ChannelToByte(c.b);
}
inline Color4 FromArgb(uint32_t argb) {
  return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
          (argb >> 24) / 255.0f};
}
// Script colour channels arrive as 0..255.
inline Color4 FromScript(float r, float g, float b, float a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
