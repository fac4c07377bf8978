// The light manager: defaults, types, when lights reach the device, frozen fades and the
// index error.
#include <gtest/gtest.h>

#include "platform/gfx/device_base.h"
#include "render/lights.h"
#include "render_text/report_capture.h"

namespace {

// Tests for a LightManager that reads its device through a getter, run against a null device that
// is rebuilt before each test and destroyed after it. Each test inspects what reached the device
// through DeviceBase's LightOn and LightAt. Create and the Change calls only record values in the
// manager. Step is what moves fades forward and pushes lights to the device, so each check of
// device state comes after a Step.
std::unique_ptr<gfx::Device> g_device;
gfx::Device* Device() { return g_device.get(); }
// The cast assumes the null device is a DeviceBase, which is what lets the tests read back the
// lights the manager set.
const gfx::DeviceBase& Base() { return static_cast<const gfx::DeviceBase&>(*g_device); }

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_device = gfx::CreateNullDevice({}); }
  void TearDown() override { g_device.reset(); }
  // Member initialisers run before SetUp, when g_device is still empty, so the manager gets the
  // getter and reads the device only when it is called.
  LightManager lights{&Device};
};

TEST_F(LightsTest, CreateMakesADirectionalLightUnlessTheTypeIsPointOrSpot) {
  struct Case {
    int type;
    gfx::LightType expected;
  } cases[] = {{0, gfx::LightType::Directional}, {4, gfx::LightType::Directional}, {1, gfx::LightType::Point},
               {2, gfx::LightType::Spot}, {3, gfx::LightType::Directional}};
  for (const Case& c : cases) {
    lights.Create(2, c.type);
    EXPECT_TRUE(Base().LightOn(2));
    EXPECT_EQ(Base().LightAt(2).type, c.expected) << c.type;
  }
  const gfx::Light& l = Base().LightAt(2);
  EXPECT_EQ(l.direction, (Vector3{0, -1, 0}));  // straight down by default
  EXPECT_FLOAT_EQ(l.diffuse.r, 128.0f / 255);
  EXPECT_EQ(l.ambient, (Color4{0, 0, 0, 1}));
}

TEST_F(LightsTest, AChangeReachesTheDeviceAtTheNextStep) {
  lights.Create(0, 1);
  lights.ChangeDiffuse(0, 0, {1, 0, 0, 1}, 0, 0);
  // ChangeDiffuse alone leaves the device untouched until the next Step.
  EXPECT_NE(Base().LightAt(0).diffuse, (Color4{1, 0, 0, 1}));
  lights.Step();
  EXPECT_EQ(Base().LightAt(0).diffuse, (Color4{1, 0, 0, 1}));
  lights.ChangeAttenuation(0, 0.5f, 0.25f, 0.125f);
  lights.ChangeRange(0, 0, 50, 0, 0, 0, 0);
  lights.Step();
  // attenuation1 takes the second of the three values given to ChangeAttenuation.
  EXPECT_EQ(Base().LightAt(0).attenuation1, 0.25f);
  EXPECT_EQ(Base().LightAt(0).range, 50);
  // This is a fade toward x = 10 over 10 steps, so one Step moves x from 0 to 1.
  lights.ChangePosition(0, 1, {10, 0, 0}, 10, 0, 0, 0);
  lights.Step();
  EXPECT_FLOAT_EQ(Base().LightAt(0).position.x, 1);
}

TEST_F(LightsTest, ALightThatIsOffFreezesItsFadeAndResumesIt) {
  lights.Create(1, 3);
  // Ambient fades from 0 to 1 over 10 steps, 0.1 per step, so five steps give 0.5.
  lights.ChangeAmbient(1, 1, {1, 1, 1, 1}, 10, 0);
  for (int i = 0; i < 5; ++i) lights.Step();
  float half = Base().LightAt(1).ambient.r;
  EXPECT_NEAR(half, 0.5f, 1e-5f);
  lights.TurnOff(1);
  EXPECT_FALSE(Base().LightOn(1));
  for (int i = 0; i < 20; ++i) lights.Step();
  // While the light is off, the device is not updated, so the manager's own record is checked: 20
  // steps leave it at 0.5.
  EXPECT_NEAR(lights.lights[1].ambient.current.r, 0.5f, 1e-5f);
  lights.TurnOn(1);
  EXPECT_TRUE(Base().LightOn(1));
  lights.Step();
  // The fade resumes where it stopped, 0.5 + 0.1; ten more steps pass the end and stay at 1.
  EXPECT_NEAR(Base().LightAt(1).ambient.r, 0.6f, 1e-5f);
  for (int i = 0; i < 10; ++i) lights.Step();
  EXPECT_FLOAT_EQ(Base().LightAt(1).ambient.r, 1);
}

TEST_F(LightsTest, AnIndexOutsideTheEightIsReportedAndChangesNothing) {
  // 8 and -1 are the first values just past each end of the valid indices.
  for (int index : {8, -1}) {
    ReportCapture capture;
    lights.Create(index, 1);
    lights.ChangeDiffuse(index, 0, {1, 0, 0, 1}, 0, 0);
    std::string reports = capture.Take();
    EXPECT_NE(reports.find("[LightManager] Light Index out of bound:=" + std::to_string(index) + "\n"),
              std::string::npos)
        << reports;
  }
  // Neither bad call enabled a record, and after a Step no device light is on.
  for (const LightRecord& r : lights.lights) EXPECT_FALSE(r.enabled);
  lights.Step();
  for (int i = 0; i < LightManager::kCount; ++i) EXPECT_FALSE(Base().LightOn(i));
}

}  // namespace
