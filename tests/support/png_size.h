// Width and height of a PNG file's bytes, from its IHDR chunk; (0, 0) when it is none.
#pragma once
#include <string>
#include <utility>

inline std::pair<int, int> PngSize(const std::string& b) {
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](int i) {
    return (static_cast<unsigned char>(b[i]) << 24) | (static_cast<unsigned char>(b[i + 1]) << 16) |
           (static_cast<unsigned char>(b[i + 2]) << 8) | static_cast<unsigned char>(b[i + 3]);
  };
  return {be(16), be(20)};
}
