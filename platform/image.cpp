/*
 * Decodes image bytes to 8-bit RGBA. DecodeImage tries its own DDS reader first and, when that
 * refuses the bytes, resets the result and hands them to stb_image asking for four channels. The
 * DDS path reads only the top surface: DXT1/3/5 data as 4x4 blocks, where ColourBlock fills colour
 * and the DXT3 nibbles or Dxt5Alpha then overwrite alpha, or uncompressed pixels split into
 * channels by the header's bit masks. ReadImageSize takes the same two routes but reads only the
 * header's dimensions.
 */
#include "platform/image.h"

#include <stb_image.h>

#include <cstring>

#include "platform/fs.h"

namespace platform {
namespace {

// --- DDS: the top mip level of uncompressed or DXT1/3/5 surfaces ---------------------

std::uint32_t Le32(const std::uint8_t* p) {
  // The top byte is widened before shifting so bit 31 does not land in an int's sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) | (std::uint32_t(std::uint8_t(b)) << 8) |
         (std::uint32_t(std::uint8_t(c)) << 16) | (std::uint32_t(std::uint8_t(d)) << 24);
}

// Scales the bits of v selected by mask to 0..255; a zero mask gives fallback.
std::uint8_t Channel(std::uint32_t v, std::uint32_t mask, std::uint8_t fallback) {
  if (mask == 0) return fallback;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  return std::uint8_t(((v & mask) >> shift) * 255u / max);
}

void Rgb565(std::uint16_t c, std::uint8_t out[4]) {
  out[0] = std::uint8_t(((c >> 11) & 31) * 255 / 31);
  out[1] = std::uint8_t(((c >> 5) & 63) * 255 / 63);
  out[2] = std::uint8_t((c & 31) * 255 / 31);
  out[3] = 255;
}

// One 4x4 colour block; dxt1 allows the 3-colour + transparent mode.
void ColourBlock(const std::uint8_t* b, bool dxt1, std::uint8_t px[16][4]) {
  const std::uint16_t c0 = std::uint16_t(b[0] | (b[1] << 8));
  const std::uint16_t c1 = std::uint16_t(b[2] | (b[3] << 8));
  std::uint8_t pal[4][4];
  Rgb565(c0, pal[0]);
  Rgb565(c1, pal[1]);
  for (int ch = 0; ch < 3; ++ch) {
    // The extra entries are thirds between the endpoints, except in DXT1 with c0 <= c1, where they
    // are the midpoint and then transparent black.
    if (!dxt1 || c0 > c1) {
      pal[2][ch] = std::uint8_t((2 * pal[0][ch] + pal[1][ch]) / 3);
      pal[3][ch] = std::uint8_t((pal[0][ch] + 2 * pal[1][ch]) / 3);
    } else {
      pal[2][ch] = std::uint8_t((pal[0][ch] + pal[1][ch]) / 2);
      pal[3][ch] = 0;
    }
  }
  pal[2][3] = 255;
  pal[3][3] = (dxt1 && c0 <= c1) ? 0 : 255;
  const std::uint32_t bits = Le32(b + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(px[i], pal[(bits >> (2 * i)) & 3], 4);
}

void Dxt5Alpha(const std::uint8_t* b, std::uint8_t px[16][4]) {
  std::uint8_t a[8] = {b[0], b[1]};
  for (int i = 2; i < 8; ++i) {
    // With a0 > a1 there are six values in sevenths, otherwise four in fifths plus 0 and 255.
    // Example: a0 200 and a1 60 give a[2] = (6*200+60)/7 = 180.
    a[i] = b[0] > b[1] ? std::uint8_t(((8 - i) * b[0] + (i - 1) * b[1]) / 7)
           : i < 6     ? std::uint8_t(((6 - i) * b[0] + (i - 1) * b[1]) / 5)
           : i == 6    ? 0
                       : 255;
  }
  std::uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= std::uint64_t(b[2 + i]) << (8 * i);
  // Only alpha is replaced, so the colour ColourBlock wrote stays.
  for (int i = 0; i < 16; ++i) px[i][3] = a[(bits >> (3 * i)) & 7];
}

bool DecodeDds(const std::uint8_t* p, std::size_t size, Image& out) {
  if (size < 128 || Le32(p) != FourCC('D', 'D', 'S', ' ')) return false;
  const int height = int(Le32(p + 12)), width = int(Le32(p + 16));
  const std::uint32_t pitch = Le32(p + 20), pfFlags = Le32(p + 80), fourCC = Le32(p + 84);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  const std::uint8_t* data = p + 128;
  const std::size_t avail = size - 128;
  out.width = width;
  out.height = height;
  out.rgba.assign(std::size_t(width) * height * 4, 0);

  if (pfFlags & 0x4) {  // compressed
    const bool dxt1 = fourCC == FourCC('D', 'X', 'T', '1');
    const bool dxt3 = fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3');
    const bool dxt5 = fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5');
    if (!dxt1 && !dxt3 && !dxt5) return false;
    // Block counts round up: a 10x6 image is 3x2 blocks, and the edge-block pixels past the image
    // are dropped at the copy below.
    const int bw = (width + 3) / 4, bh = (height + 3) / 4, blockBytes = dxt1 ? 8 : 16;
    if (avail < std::size_t(bw) * bh * blockBytes) return false;
    std::uint8_t px[16][4];
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const std::uint8_t* b = data + (std::size_t(by) * bw + bx) * blockBytes;
        ColourBlock(dxt1 ? b : b + 8, dxt1, px);
        // Four bits per pixel, low nibble first; multiplying by 17 maps 15 to 255.
        if (dxt3)
          for (int i = 0; i < 16; ++i) px[i][3] = std::uint8_t(((b[i / 2] >> (4 * (i & 1))) & 15) * 17);
        if (dxt5) Dxt5Alpha(b, px);
        for (int i = 0; i < 16; ++i) {
          const int x = bx * 4 + (i & 3), y = by * 4 + i / 4;
          if (x < width && y < height) std::memcpy(&out.rgba[(std::size_t(y) * width + x) * 4], px[i], 4);
        }
      }
    }
    return true;
  }

  const std::uint32_t bitCount = Le32(p + 88);
  if (!(pfFlags & 0x40) || (bitCount != 16 && bitCount != 24 && bitCount != 32)) return false;
  const std::uint32_t rMask = Le32(p + 92), gMask = Le32(p + 96), bMask = Le32(p + 100);
  const std::uint32_t aMask = (pfFlags & 0x1) ? Le32(p + 104) : 0;
  const std::size_t bpp = bitCount / 8;
  // Rows are pitch bytes apart unless pitch is smaller than a packed row; the size check lets the
  // last row hold only its packed bytes.
  const std::size_t rowBytes = pitch >= width * bpp ? pitch : width * bpp;
  if (avail < rowBytes * (height - 1) + width * bpp) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* s = data + y * rowBytes + x * bpp;
      std::uint32_t v = 0;
      // Pixel bytes are read little-endian; a missing alpha mask yields opaque pixels.
      for (std::size_t i = 0; i < bpp; ++i) v |= std::uint32_t(s[i]) << (8 * i);
      std::uint8_t* d = &out.rgba[(std::size_t(y) * width + x) * 4];
      d[0] = Channel(v, rMask, 0);
      d[1] = Channel(v, gMask, 0);
      d[2] = Channel(v, bMask, 0);
      d[3] = Channel(v, aMask, 255);
    }
  }
  return true;
}

}  // namespace

bool DecodeImage(const void* bytes, std::size_t size, Image& out) {
  out = Image{};
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  if (DecodeDds(p, size, out)) return true;
  // Reset again so a DDS attempt that failed after sizing out leaves nothing behind.
  out = Image{};
  // stb_image takes an int length, so empty input and anything past 0x7fffffff bytes is refused.
  if (size == 0 || size > 0x7fffffff) return false;
  int w = 0, h = 0, comp = 0;
  // Asking for 4 channels makes stb convert any source to RGBA.
  stbi_uc* pixels = stbi_load_from_memory(p, int(size), &w, &h, &comp, 4);
  if (!pixels) return false;
  out.width = w;
  out.height = h;
  // The pixels are copied into out, then stb's buffer is freed.
  out.rgba.assign(pixels, pixels + std::size_t(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

bool LoadImageFile(std::string_view enginePath, Image& out) {
  std::string bytes;
  if (enginePath.empty() || !ReadWholeFile(enginePath, bytes)) {
    out = Image{};
    return false;
  }
  return DecodeImage(bytes.data(), bytes.size(), out);
}

bool ReadImageSize(const void* bytes, std::size_t size, int& width, int& height) {
  width = height = 0;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // The DDS dimensions are returned without DecodeDds's 16384 bound.
  if (size >= 128 && Le32(p) == FourCC('D', 'D', 'S', ' ')) {
    height = int(Le32(p + 12));
    width = int(Le32(p + 16));
    return width > 0 && height > 0;
  }
  if (size == 0 || size > 0x7fffffff) return false;
  int comp = 0;
  return stbi_info_from_memory(p, int(size), &width, &height, &comp) != 0;
}

}  // namespace platform
