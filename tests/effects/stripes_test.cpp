// Stripes: the control-point ring, pulls, idle removal, the handle table and the bad-data
// rules of stripe group files.
#include <cmath>
#include <string>

#include "effects/stripes.h"
#include "effects_fixture.h"
#include "render/camera.h"

namespace {

using effects::CStripeSet;

class StripeTest : public ::testing::Test {
 protected:
  StripeTest() : renderer(gfx::CreateNullDevice({640, 480, false})) { set.camera = &camera; }
  ~StripeTest() override { set.Release(); }

  void Load(const std::string& text, const std::string& dir = "s") {
    files.Write(dir + "/g.txt", text);
    set.LoadFromDir(files.Dir(dir), "*.txt");
  }
  // The midpoints of the drawn cross-sections of the stripe in slot 0 of group 0.
  std::vector<float> DrawnX() {
    set.Draw();
    auto* g = set.Group(0);
    std::vector<float> xs;
    for (int k = 0; k <= g->segments; ++k) xs.push_back((g->vertices[2 * k].x + g->vertices[2 * k + 1].x) / 2);
    return xs;
  }

  CurrentRenderer renderer;
  CCamera camera;
  EffectFiles files;
  CStripeSet set;
};

const char* kTrail =
    "name=trails\nsizex=256\nsizey=32\nMaxStripeCount=3\nSegmentCount=4\nCPPerSegment=3\nAllowedIdleTime=2\n"
    "[Smoke]\nPosx=0\nPosy=0\nsizex=256\nsizey=32\nwidth=2\ndirection=y\n";

TEST_F(StripeTest, RingOfThirteenPointsDrawsTheNewestAndEveryThirdOlder) {
  Load(kTrail);
  auto* g = set.Group(0);
  int h = set.Create(set.Find("smoke"), {0, 0, 0}, 1);
  ASSERT_EQ(h, 0);
  EXPECT_EQ(set.Stripe(h)->pointCount, 13);
  for (int i = 1; i <= 20; ++i) set.Pull(h, {float(i), 0, 0}, {}, 1);
  // The band spans the last 12 pulls: 20, 17, 14, 11, 8.
  EXPECT_EQ(DrawnX(), (std::vector<float>{20, 17, 14, 11, 8}));
  // Direction "y": the side is horizontal and across the motion, half the width.
  EXPECT_FLOAT_EQ(g->vertices[1].z - g->vertices[0].z, 2.0f);
  // The image is stretched along the band: column k of S equal columns.
  const auto* t = set.Find("Smoke");
  EXPECT_FLOAT_EQ(t->columnU[0], 0);
  EXPECT_FLOAT_EQ(t->columnU[2], 128 / 255.f);
  EXPECT_FLOAT_EQ(t->columnU[4], 256 / 255.f);
  EXPECT_FLOAT_EQ(t->bottom, 32 / 31.f);
  EXPECT_EQ(renderer.Device().Stats().drawCalls, 1);
  EXPECT_EQ(renderer.Device().Stats().triangles, 8);
}

TEST_F(StripeTest, VelocityMovesAPointOncePerPullNotPerStep) {
  Load(kTrail);
  int h = set.Create(set.Find("Smoke"), {}, 1);
  set.Pull(h, {0, 0, 0}, {0, 0, 10}, 1);
  for (int i = 0; i < 2; ++i) set.Step();  // steps do not move points
  EXPECT_FLOAT_EQ(set.Stripe(h)->points[0].position.z, 0);
  set.Pull(h, {1, 0, 0}, {}, 1);
  set.Pull(h, {2, 0, 0}, {}, 1);
  EXPECT_FLOAT_EQ(set.Stripe(h)->points[0].position.z, 20);
}

TEST_F(StripeTest, IdleStripesDieAndTheirHandlesAreReused) {
  Load(kTrail);
  const auto* t = set.Find("Smoke");
  int a = set.Create(t, {}, 1), b = set.Create(t, {}, 1), c = set.Create(t, {}, 1);
  EXPECT_EQ(set.Create(t, {}, 1), -1);  // the group is full
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) {
    set.Pull(b, {float(i), 0, 0}, {}, 1);
    set.Pull(c, {float(i), 0, 0}, {}, 1);
    set.Step();  // a is not pulled: it dies after AllowedIdleTime + 1 steps
  }
  EXPECT_EQ(set.Stripe(a), nullptr);
  set.Pull(a, {}, {}, 1);  // nothing
  EXPECT_EQ(set.Group(0)->liveCount, 2);
  // The last stripe moved into the freed slot and its handle followed it.
  EXPECT_EQ(set.Stripe(c), &set.Group(0)->stripes[0]);
  EXPECT_EQ(set.Create(t, {}, 1), 0);  // the freed handle is handed out again
}

TEST_F(StripeTest, LoadingAnotherDirectoryInvalidatesLiveHandles) {
  Load(kTrail);
  int old = set.Create(set.Find("Smoke"), {}, 1);
  Load("MaxStripeCount=2\nSegmentCount=2\nCPPerSegment=1\nAllowedIdleTime=1\n[Spark]\nwidth=1\n", "t");
  EXPECT_EQ(set.HandleCount(), 5);
  EXPECT_EQ(set.Stripe(old), nullptr);
  int fresh = set.Create(set.Find("Spark"), {}, 1);
  EXPECT_EQ(fresh, old);
  for (int i = 0; i < 3; ++i) {
    set.Pull(fresh, {float(i), 0, 0}, {}, 1);
    set.Step();  // the old stripe idles out...
  }
  EXPECT_EQ(set.Group(0)->liveCount, 0);
  EXPECT_NE(set.Stripe(fresh), nullptr);  // ...without freeing the handle now held by the new one
}

struct BadCase {
  const char* name;
  const char* file;
  const char* reports;
  int groups, capacity, points;
};

TEST_F(StripeTest, BadDataLoadsWithoutCrashing) {
  const BadCase cases[] = {
      {"no segments", "MaxStripeCount=4\nSegmentCount=0\nCPPerSegment=5\n[A]\nwidth=1\n", "", 1, 4, 1},
      {"no points per segment", "MaxStripeCount=4\nSegmentCount=6\nCPPerSegment=0\n[A]\nwidth=1\n", "", 1, 4, 1},
      {"one-pixel texture", "sizex=1\nsizey=1\nMaxStripeCount=1\nSegmentCount=2\nCPPerSegment=1\n[A]\nsizex=4\n", "", 1, 1,
       3},
      {"huge capacity", "MaxStripeCount=1000000\nSegmentCount=7\nCPPerSegment=2\n[A]\nwidth=1\n",
       "[CStripeGroup] warning:MaxStripeCount clamped to 4096\n", 1, 4096, 15},
      {"huge ring", "MaxStripeCount=2\nSegmentCount=100000\nCPPerSegment=100000\n[A]\nwidth=1\n",
       "[CStripeGroup] warning:SegmentCount clamped to 1024\n[CStripeGroup] warning:CPPerSegment clamped to 3\n",
       1, 2, 3073},
      {"unreadable type", "MaxStripeCount=2\nSegmentCount=2\n[A]x\nwidth=1\n[B] // c\n",
       "[CStripeGroup] warning:B Load Fail\n[global] Stripe Group Load Fail at:g.txt\n", 0, 0, 0},
  };
  for (const BadCase& c : cases) {
    set.Release();
    ReportCapture reports;
    Load(c.file);
    EXPECT_EQ(reports.Take(), c.reports) << c.name;
    ASSERT_EQ(set.GroupCount(), c.groups) << c.name;
    if (!c.groups) continue;
    EXPECT_EQ(set.Group(0)->maxCount, c.capacity) << c.name;
    const auto* t = set.Find("A");
    int h = set.Create(t, {1, 2, 3}, 1);
    ASSERT_GE(h, 0) << c.name;
    EXPECT_EQ(set.Stripe(h)->pointCount, c.points) << c.name;
    for (int i = 0; i < 10; ++i) {
      set.Pull(h, {float(i), 0, 0}, {1, 1, 1}, 2);
      set.Draw();
      set.Step();
    }
    for (const auto& v : set.Group(0)->vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.u)) << c.name;
  }
}

}  // namespace
