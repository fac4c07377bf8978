// Damage a lenient decoder reads past is still found: PNG checksums and ends, BMP sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/image.h"
#include "support/tiny_png.h"

namespace {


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
  std::string flipped = kTinyPng;
  flipped[50] = char(flipped[50] ^ 0x20);  // inside IDAT's data
  std::string bmpNegative = Bmp();
  bmpNegative[25] = char(0xFF), bmpNegative[24] = char(0xFF), bmpNegative[23] = char(0xFF), bmpNegative[22] = char(0xFE);
  const DamageCase cases[] = {
      {"whole png", kTinyPng, ""},
      {"a flipped byte", flipped, "IDAT chunk at byte 33 fails its checksum"},
      {"cut inside a chunk", kTinyPng.substr(0, 50), "ends inside its IDAT chunk"},
      {"cut inside a chunk header", kTinyPng.substr(0, 40), "ends inside a chunk"},
      {"cut before IEND", kTinyPng.substr(0, 59), "ends before its IEND chunk"},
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
