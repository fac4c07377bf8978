// The height grid of a terrain block: one float per pixel of its height image, row-major,
// top image row first, from 0 (black) to 1 (white).
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform { struct Image; }

struct HeightGrid {
  // Largest side of a height image; bigger images are refused before they are decoded.
  static constexpr int kMaxSide = 4096;

  int width = 0;   // GW columns
  int height = 0;  // GH rows
  std::vector<float> values;

  bool Empty() const { return values.empty(); }
  float At(int column, int row) const { return values[std::size_t(row) * width + column]; }
  // Bilinear height at (u, v), both 0..1 over the whole grid; u and v are clamped.
  float Sample(float u, float v) const;
};

// The grid of an image: floor((red + green + blue) / 3) / 255 per pixel. Alpha is ignored.
void HeightGridFromImage(const platform::Image& image, HeightGrid& out);
// The grid of a height image file (engine path) or of its bytes. A missing, unreadable or
// unusable image (not square, under 2 x 2, over kMaxSide) gives an empty grid and false.
bool LoadHeightGrid(std::string_view enginePath, HeightGrid& out);
bool DecodeHeightGrid(const void* bytes, std::size_t size, HeightGrid& out);
