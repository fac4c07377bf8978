/*
 * Turns a height image into a HeightGrid of 0..1 values and samples it bilinearly.
 * DecodeHeightGrid checks the size from the image header before decoding, then converts.
 * LoadHeightGrid reads a file and hands its bytes to DecodeHeightGrid. Both clear out first, so
 * any failure leaves an empty grid.
 */
#include "terrain/height_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fs.h"
#include "platform/image.h"

float HeightGrid::Sample(float u, float v) const {
  if (Empty()) return 0.0f;
  // Between the last two columns (rows) at u = 1 (v = 1), so the last one is used whole.
  auto split = [](float t, int count, int& i, float& f) {
    const float x = std::fmin(std::fmax(t, 0.0f), 1.0f) * float(count - 1);  // NaN -> 0
    // Clamping the cell to count - 2 makes t = 1 land at fraction 1 of the last cell; e.g. count 5
    // and t 1 give x 4, i 3, f 1.
    i = std::min(int(x), count - 2);
    f = x - float(i);
  };
  int ix, iz;
  float fx, fz;
  split(u, width, ix, fx);
  split(v, height, iz, fz);
  return At(ix, iz) * (1 - fx) * (1 - fz) + At(ix + 1, iz) * fx * (1 - fz) + At(ix, iz + 1) * (1 - fx) * fz +
         At(ix + 1, iz + 1) * fx * fz;
}

void HeightGridFromImage(const platform::Image& image, HeightGrid& out) {
  out.width = image.width;
  out.height = image.height;
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  out.values.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = &image.rgba[i * 4];
    // Integer division floors the channel mean before scaling; e.g. 255, 255, 254 gives 254 / 255.
    out.values[i] = float((p[0] + p[1] + p[2]) / 3) / 255.0f;
  }
}

bool DecodeHeightGrid(const void* bytes, std::size_t size, HeightGrid& out) {
  out = HeightGrid{};
  int w = 0, h = 0;
  // Refused before decoding: a mesh needs a square grid of at least 2 x 2 points.
  if (!platform::ReadImageSize(bytes, size, w, h) || w != h || w < 2 || w > HeightGrid::kMaxSide) return false;
  platform::Image image;
  if (!platform::DecodeImage(bytes, size, image) || image.width != w || image.height != h) return false;
  HeightGridFromImage(image, out);
  return true;
}

bool LoadHeightGrid(std::string_view enginePath, HeightGrid& out) {
  out = HeightGrid{};
  std::string bytes;
  if (enginePath.empty() || !platform::ReadWholeFile(enginePath, bytes)) return false;
  return DecodeHeightGrid(bytes.data(), bytes.size(), out);
}
