// A hidden 800 x 600 GL device shared by the tests of one suite; the suite skips only
// when no GL context can be made at all.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    device_ = gfx::CreateHiddenGlDevice({800, 600, false}, error).release();
    if (!device_) skipReason_ = error;
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  void SetUp() override {
    if (!device_) GTEST_SKIP() << "no GL context: " << skipReason_;
  }

  gfx::Device& dev() { return *device_; }

  // ARGB of the pixel at (x, y), y counting down from the top.
  uint32_t Pixel(int x, int y) {
    std::vector<uint8_t> p;
    EXPECT_TRUE(device_->ReadPixels(x, y, 1, 1, p));
    if (p.size() < 4) return 0;
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }

  static inline gfx::Device* device_ = nullptr;
  static inline std::string skipReason_;
};

inline int Channel(uint32_t argb, int shift) { return (argb >> shift) & 255; }
