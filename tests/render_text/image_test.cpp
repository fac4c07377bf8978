/*
 * Decodes 16-by-16 fixture images from TEXT_TEST_DATA in PNG, TGA, BMP and JPEG, and checks one
 * pixel in each quadrant to confirm that row 0 is the top row. It also checks that missing,
 * empty-path and junk input fail. DdsHeader builds DDS headers in memory so that one uncompressed
 * surface and one DXT1 surface can be decoded, and a short DXT1 block rejected.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifndef TEXT_TEST_DATA
// Without a directory from the build, fixtures are looked up in the working directory.
#define TEXT_TEST_DATA "."
#endif

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba At(const platform::Image& img, int x, int y) {
  // The offset is four bytes per pixel, row by row: (3, 12) on a 16-wide image starts at
  // (12*16+3)*4 = 780.
  const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void ExpectNear(Rgba got, Rgba want, int tolerance, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

}  // namespace

TEST(Image, LoadsEveryFormatTopRowFirst) {
  struct Case {
    const char* file;
    int tolerance;
    int whiteAlpha;
  };
  // JPEG is lossy, hence its tolerance of 24. The white quadrant's alpha is 128 in the PNG and TGA
  // files and 255 in the BMP and JPEG files.
  const Case cases[] = {{"quad.png", 0, 128}, {"quad.tga", 0, 128}, {"quad.bmp", 0, 255}, {"quad.jpg", 24, 255}};
  for (const Case& c : cases) {
    platform::Image img;
    const std::string path = std::string(TEXT_TEST_DATA) + "/" + c.file;
    ASSERT_TRUE(platform::LoadImageFile(path, img)) << path;
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 16);
    ASSERT_EQ(img.rgba.size(), 16u * 16 * 4);
    // Pixels 3 and 12 fall inside the top-left and bottom-right 8-by-8 quadrants.
    ExpectNear(At(img, 3, 3), {255, 0, 0, 255}, c.tolerance, std::string(c.file) + " top left");
    ExpectNear(At(img, 12, 3), {0, 255, 0, 255}, c.tolerance, std::string(c.file) + " top right");
    ExpectNear(At(img, 3, 12), {0, 0, 255, 255}, c.tolerance, std::string(c.file) + " bottom left");
    ExpectNear(At(img, 12, 12), {255, 255, 255, c.whiteAlpha}, c.tolerance, std::string(c.file) + " bottom right");
  }
}

TEST(Image, MissingOrBrokenFilesFail) {
  platform::Image img;
  EXPECT_FALSE(platform::LoadImageFile(std::string(TEXT_TEST_DATA) + "/none.png", img));
  EXPECT_FALSE(platform::LoadImageFile("", img));
  const char junk[] = "not an image at all";
  EXPECT_FALSE(platform::DecodeImage(junk, sizeof junk, img));
  // A failed decode leaves no pixels behind.
  EXPECT_TRUE(img.rgba.empty());
}

namespace {

// A DDS header for a width x height surface; pf flags, fourCC and masks as given.
std::vector<std::uint8_t> DdsHeader(int width, int height, std::uint32_t pfFlags, const char* fourCC,
                                    std::uint32_t bits, const std::uint32_t masks[4]) {
  // Starts from 128 zero bytes. put stores a value least significant byte first, so 0x00FF0000
  // becomes the bytes 00 00 FF 00.
  std::vector<std::uint8_t> h(128, 0);
  auto put = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = std::uint8_t(v >> (8 * i));
  };
  h[0] = 'D', h[1] = 'D', h[2] = 'S', h[3] = ' ';
  put(4, 124);
  // The height is stored at offset 12 and the width at 16.
  put(12, std::uint32_t(height));
  put(16, std::uint32_t(width));
  put(76, 32);
  put(80, pfFlags);
  if (fourCC)
    for (int i = 0; i < 4; ++i) h[84 + i] = std::uint8_t(fourCC[i]);
  put(88, bits);
  for (int i = 0; i < 4; ++i) put(92 + 4 * i, masks[i]);
  return h;
}

}  // namespace

TEST(Image, DecodesUncompressedAndDxtDds) {
  {
    const std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    auto dds = DdsHeader(2, 1, 0x41, nullptr, 32, masks);
    for (std::uint8_t b : {0x30, 0x20, 0x10, 0x80, 0x00, 0x00, 0xFF, 0xFF}) dds.push_back(b);  // BGRA
    platform::Image img;
    ASSERT_TRUE(platform::DecodeImage(dds.data(), dds.size(), img));
    // The first four bytes read as the word 0x80102030, so the masks give red 0x10, green 0x20,
    // blue 0x30 and alpha 0x80.
    ExpectNear(At(img, 0, 0), {0x10, 0x20, 0x30, 0x80}, 0, "argb8888 first");
    ExpectNear(At(img, 1, 0), {255, 0, 0, 255}, 0, "argb8888 second");
  }
  {
    const std::uint32_t masks[4] = {};
    auto dds = DdsHeader(4, 4, 0x4, "DXT1", 0, masks);
    // colour0 = pure red (565 0xF800), colour1 = pure blue (0x001F), all pixels index 1.
    for (std::uint8_t b : {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55}) dds.push_back(b);
    platform::Image img;
    ASSERT_TRUE(platform::DecodeImage(dds.data(), dds.size(), img));
    ExpectNear(At(img, 2, 3), {0, 0, 255, 255}, 0, "dxt1");
  }
  {
    const std::uint32_t masks[4] = {};
    auto dds = DdsHeader(4, 4, 0x4, "DXT1", 0, masks);
    // A 4-by-4 DXT1 surface takes one 8-byte block, as above; only 4 bytes follow here, so
    // decoding must fail.
    dds.resize(dds.size() + 4);  // truncated block
    platform::Image img;
    EXPECT_FALSE(platform::DecodeImage(dds.data(), dds.size(), img));
  }
}
