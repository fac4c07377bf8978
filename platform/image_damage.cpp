// Damage in image files that a lenient decoder reads past: a PNG keeps a checksum per
// chunk and ends with IEND; a BMP's header says how many pixel bytes follow.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/crc32.h"
#include "platform/image.h"

namespace platform {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::string PngDamage(const std::uint8_t* p, std::size_t size) {
  // Chunks start after the 8-byte signature; each is a big-endian length, a 4-byte type, the data
  // and a 4-byte checksum, hence 12 bytes beyond its data.
  std::size_t at = 8;
  while (at < size) {
    if (size - at < 12) return "the file ends inside a chunk (cut short?)";
    const std::uint32_t length = Be32(p + at);
    const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
    // Written as length > size - at - 12 rather than adding to at, so a huge length cannot wrap
    // around.
    if (length > size - at - 12) return "the file ends inside its " + type + " chunk (cut short?)";
    // The checksum covers the type and data but not the length field.
    if (Crc32(std::string_view(reinterpret_cast<const char*>(p + at + 4), length + 4)) != Be32(p + at + 8 + length))
      return "the " + type + " chunk at byte " + std::to_string(at) + " fails its checksum";
    // Bytes after IEND are not looked at.
    if (type == "IEND") return {};
    at += 12 + length;
  }
  return "the file ends before its IEND chunk (cut short?)";
}

std::string BmpDamage(const std::uint8_t* p, std::size_t size) {
  if (size < 34) return "the file ends inside its header";
  const std::uint32_t offset = Le32(p + 10), headerSize = Le32(p + 14);
  if (headerSize < 40) return {};  // the old OS/2 header: sizes are not checked
  const std::int64_t width = std::int32_t(Le32(p + 18)), height = std::int32_t(Le32(p + 22));
  const std::uint16_t bits = Le16(p + 28);
  const std::uint32_t compression = Le32(p + 30);
  if (compression != 0 && compression != 3) return {};  // run-length data has no fixed size
  if (width <= 0 || height == 0 || bits == 0 || bits > 32) return "its header gives no usable size";
  // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, rounded up to 96, so 12 bytes.
  const std::int64_t row = (width * bits + 31) / 32 * 4;
  // A negative height marks top-down rows; only its magnitude counts toward the size.
  const std::int64_t need = std::int64_t(offset) + row * (height < 0 ? -height : height);
  if (need > std::int64_t(size))
    return "the pixel data ends early (" + std::to_string(size) + " of " + std::to_string(need) + " bytes)";
  return {};
}

}  // namespace

std::string ImageDamage(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG is recognised by its full 8-byte signature, BMP only by its first two bytes; anything else
  // gives an empty string.
  if (size >= 8 && std::equal(kPng, kPng + 8, p)) return PngDamage(p, size);
  if (size >= 2 && p[0] == 'B' && p[1] == 'M') return BmpDamage(p, size);
  return {};
}

}  // namespace platform
