// Test data for the terrain: 24-bit BMP images and terrain files in a temporary root.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct Rgb8 {
  std::uint8_t r, g, b;
};

// A bottom-up 24-bit BMP of w x h pixels; pixel(x, y) with y = 0 the top row.
inline std::string Bmp(int w, int h, const std::function<Rgb8(int, int)>& pixel) {
  const int rowBytes = (w * 3 + 3) & ~3;
  const std::uint32_t dataBytes = std::uint32_t(rowBytes) * h, fileBytes = 54 + dataBytes;
  std::string out(54, '\0');
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 255);
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, fileBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, std::uint32_t(w));
  put32(22, std::uint32_t(h));
  out[26] = 1;
  out[28] = 24;
  put32(34, dataBytes);
  for (int y = h - 1; y >= 0; --y) {
    std::string row(rowBytes, '\0');
    for (int x = 0; x < w; ++x) {
      const Rgb8 p = pixel(x, y);
      row[x * 3] = char(p.b), row[x * 3 + 1] = char(p.g), row[x * 3 + 2] = char(p.r);
    }
    out += row;
  }
  return out;
}

inline std::string GreyBmp(int side, const std::function<int(int, int)>& grey) {
  return Bmp(side, side, [&](int x, int y) {
    const auto v = std::uint8_t(grey(x, y));
    return Rgb8{v, v, v};
  });
}

inline std::string SolidBmp(int side, Rgb8 c) {
  return Bmp(side, side, [c](int, int) { return c; });
}
