// Damage a lenient decoder reads past is still found: PNG checksums and ends, BMP sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/image.h"

namespace {

// A 2 x 2 RGBA PNG, whole.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x05\x0c\x30\x06\x00\x8f\x82\x0f"
    "\xf1\x3c\xa5\x56\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

// A 2 x 2, 24-bit BMP: 54 header bytes, then two rows of 8 bytes (6 pixels' bytes, 2 padding).
std::string Bmp() {
  std::string b(54 + 16, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  b[26] = 1;
  b[28] = 24;
  return b;
}

struct DamageCase {
  const char* what;
  std::string bytes;
  const char* found;  // a piece of the sentence, or "" for whole
};

TEST(ImageDamage, EachKindOfDamageIsNamed) {
  std::string flipped = kPng;
  flipped[50] = char(flipped[50] ^ 0x20);  // inside IDAT's data
  std::string bmpNegative = Bmp();
  bmpNegative[25] = char(0xFF), bmpNegative[24] = char(0xFF), bmpNegative[23] = char(0xFF), bmpNegative[22] = char(0xFE);
  const DamageCase cases[] = {
      {"whole png", kPng, ""},
      {"a flipped byte", flipped, "IDAT chunk at byte 33 fails its checksum"},
      {"cut inside a chunk", kPng.substr(0, 50), "ends inside its IDAT chunk"},
      {"cut inside a chunk header", kPng.substr(0, 40), "ends inside a chunk"},
      {"cut before IEND", kPng.substr(0, 59), "ends before its IEND chunk"},
      {"whole bmp", Bmp(), ""},
      {"bmp cut short", Bmp().substr(0, 60), "pixel data ends early (60 of 70 bytes)"},
      {"bmp stored top row first", bmpNegative, ""},
      {"bmp header cut", Bmp().substr(0, 20), "ends inside its header"},
      {"not png or bmp", "GIF89a....", ""},
  };
  for (const DamageCase& c : cases) {
    const std::string damage = platform::ImageDamage(c.bytes.data(), c.bytes.size());
    if (*c.found == '\0') EXPECT_EQ(damage, "") << c.what;
    else EXPECT_NE(damage.find(c.found), std::string::npos) << c.what << ": " << damage;
  }
}

}  // namespace
