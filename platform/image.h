// Image files decoded to 8-bit RGBA, top row first. The engine never parses image
// formats itself; whatever stb_image reads (BMP, PNG, TGA, JPEG, GIF, PSD, HDR, PIC,
// PNM) plus uncompressed and DXT-compressed DDS is accepted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Reads an engine path (GBK, '\' or '/'). False, with out emptied, when the file is
// missing or not a readable image.
bool LoadImageFile(std::string_view enginePath, Image& out);
bool DecodeImage(const void* bytes, std::size_t size, Image& out);
// The pixel size an image would decode to, read from its header without decoding, so a
// caller can refuse oversized images before their pixels are allocated. False when the
// bytes are not an image this reader knows.
bool ReadImageSize(const void* bytes, std::size_t size, int& width, int& height);
// What is damaged in a PNG or BMP file that the decoder may still take (a chunk whose
// checksum fails, a file cut short): a sentence, or empty when nothing is found. Other
// formats are not looked at.
std::string ImageDamage(const void* bytes, std::size_t size);

}  // namespace platform
