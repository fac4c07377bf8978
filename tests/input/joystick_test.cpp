/*
 * Checks the joystick side of the input device. The pure axis and hat conversions come first, then
 * how an InputDevice created with or without a pad behaves when it is queried, polled, unplugged
 * or left headless. A ReportCollector lives through each test, and the small Messages helper
 * counts its reports by exact text. Each test therefore asserts both the readings and how often
 * each report appeared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "input/input_device.h"
#include "platform/joystick.h"
#include "support/report_collector.h"

namespace {

// With d = 0.1, a raw offset of 1640 past centre maps to (1640 - 1638.35) / 0.9 / 256, about
// 0.0072. The 0.06 tolerance cannot tell that from zero, so the two strict sign checks at the end
// are what pin the edge between 1638 and 1639.
TEST(AxisMapping, DeadZoneAndEdges) {
  // d = 0.1: the dead zone spans 1638.35 units each side of 32767.
  struct Case { std::uint32_t raw; float d; float want; } cases[] = {
      {32767, 0.1f, 0.0f},
      {32767 + 1638, 0.1f, 0.0f},
      {32767 - 1638, 0.1f, 0.0f},
      {32767 + 1640, 0.1f, (1640 - 1638.35f) / 0.9f / 256.0f},
      {32767 - 1640, 0.1f, -(1640 - 1638.35f) / 0.9f / 256.0f},
      {65535, 0.1f, 135.1f},
      {0, 0.1f, -135.1f},
      {40000, 0.0f, (40000 - 32767) / 256.0f},
      {65535, 1.0f, 0.0f},  // a dead zone of 1: the stick reads as at rest
  };
  for (const Case& c : cases) EXPECT_NEAR(input::MapAxis(c.raw, c.d), c.want, 0.06f) << c.raw << " " << c.d;
  EXPECT_GT(input::MapAxis(32767 + 1639, 0.1f), 0.0f);
  EXPECT_LT(input::MapAxis(32767 - 1639, 0.1f), 0.0f);
}

// The platform scale puts SDL's signed axis onto 0 to 65535, with 0 landing on 32767. A centred
// hat reads 65535, which CheckJSPOV reports as -1.
TEST(AxisMapping, SdlScaleAndHat) {
  EXPECT_EQ(platform::JoystickAxisValue(0), 32767u);
  EXPECT_EQ(platform::JoystickAxisValue(32767), 65535u);
  EXPECT_EQ(platform::JoystickAxisValue(-32768), 0u);
  EXPECT_EQ(platform::JoystickHatValue(0), 65535u);
  EXPECT_EQ(platform::JoystickHatValue(2), 9000u);   // right
  EXPECT_EQ(platform::JoystickHatValue(1 | 8), 31500u);  // up-left
}

struct Messages {
  std::vector<std::string> all;
  // Counts exact matches only, so a report carrying extra text is not counted.
  int Count(const std::string& m) const {
    int n = 0;
    for (const auto& s : all) n += s == m;
    return n;
  }
};

TEST(Joystick, WithoutADeviceEveryQueryGivesNoneAndSaysSo) {
  ReportCollector reports;
  input::InputDevice dev;
  dev.Create(true, 0.1f);
  EXPECT_FALSE(dev.joystickConnected);
  EXPECT_EQ(dev.CheckAxisState(0), 0.0f);
  EXPECT_EQ(dev.CheckJSButtonDown(0), 0.0f);
  EXPECT_EQ(dev.CheckJSPOV(), -1.0f);
  dev.Poll();
  dev.Release();
  Messages m{reports.links};
  EXPECT_EQ(m.Count("Joystick is not Connected."), 1);
  EXPECT_EQ(m.Count("No joystick detected."), 3);
}

// Create looks for a pad once, so one attached afterwards stays unseen even after Poll.
TEST(Joystick, OnePluggedInLaterIsNeverSeen) {
  input::InputDevice dev;
  dev.Create(true, 0.1f);
  platform::VirtualJoystick pad(6, 4, 1);
  ASSERT_TRUE(pad.Attached());
  pad.SetButton(0, true);
  dev.Poll();
  EXPECT_FALSE(dev.joystickConnected);
  EXPECT_EQ(dev.CheckJSButtonDown(0), 0.0f);
  dev.Release();
}

TEST(Joystick, UnpluggedDuringTheRunReportsEveryStepAndStaysConnected) {
  auto pad = std::make_unique<platform::VirtualJoystick>(6, 4, 1);
  ASSERT_TRUE(pad->Attached());
  ReportCollector reports;
  input::InputDevice dev;
  dev.Create(true, 0.1f);
  ASSERT_TRUE(dev.joystickConnected);
  // Destroying the virtual pad unplugs it under an open device; each of the two polls then reports
  // once.
  pad.reset();
  dev.Poll();
  dev.Poll();
  EXPECT_TRUE(dev.joystickConnected);
  dev.Release();
  Messages m{reports.links};
  EXPECT_EQ(m.Count("Joystick State Updating Failure: Not Connected"), 2);
}

TEST(Joystick, HeadlessOpensNothingAndSaysNothing) {
  ReportCollector reports;
  input::InputDevice dev;
  dev.Create(false, 0.1f);
  dev.Poll();
  EXPECT_TRUE(reports.links.empty());
}

TEST(Joystick, VirtualDeviceReadings) {
  platform::VirtualJoystick pad(6, 4, 1);
  ASSERT_TRUE(pad.Attached());
  ReportCollector reports;
  input::InputDevice dev;
  dev.Create(true, 0.1f);
  ASSERT_TRUE(dev.joystickConnected);

  dev.Poll();
  EXPECT_EQ(dev.CheckAxisState(0), 0.0f);  // at rest
  EXPECT_EQ(dev.CheckJSPOV(), -1.0f);      // centred
  EXPECT_EQ(dev.CheckJSButtonDown(0), 0.0f);

  pad.SetAxis(0, 32767);
  pad.SetAxis(1, -32768);
  pad.SetButton(0, true);
  pad.SetHat(0, 2);  // right
  dev.Poll();
  EXPECT_NEAR(dev.CheckAxisState(0), 135.1f, 0.06f);
  EXPECT_NEAR(dev.CheckAxisState(1), -135.1f, 0.06f);
  EXPECT_EQ(dev.CheckJSButtonDown(0), 1.0f);
  EXPECT_EQ(dev.CheckJSButtonDown(1), 0.0f);
  EXPECT_NEAR(dev.CheckJSPOV(), 1.5708f, 1e-4f);
  // Six axes are numbered 0 to 5, so axis 6 reads zero and adds the single "not supported" report
  // counted below.
  EXPECT_EQ(dev.CheckAxisState(6), 0.0f);

  // No button pressed: stale bits in the record do not count.
  pad.SetButton(0, false);
  dev.Poll();
  dev.joystick.buttons = 1;
  EXPECT_EQ(dev.CheckJSButtonDown(0), 0.0f);
  dev.Release();
  Messages m{reports.links};
  EXPECT_EQ(m.Count("This axis is not supported."), 1);
  EXPECT_EQ(m.Count("No joystick detected."), 0);
}

}  // namespace
