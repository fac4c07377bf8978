// 2D animation groups: frame rectangles, lifetimes in steps, capacity, decay, scale,
// the view filter, orientations and the bad-data rules of group files.
#include <climits>
#include <cmath>
#include <string>

#include "effects/animation.h"
#include "effects_fixture.h"
#include "render/camera.h"

namespace {

using effects::CAnimationSet;
using effects::UVRect;

struct RectCase {
  effects::SheetLayout sheet;
  int textureWidth, textureHeight, frame;
  UVRect expected;
};

TEST(AnimationSheet, FrameRectangles) {
  const RectCase cases[] = {
      // Frame 4 of a 4-per-row sheet of 64 x 64 frames on 256 x 256 starts the second row.
      {{0, 0, 64, 64, 8, 4}, 256, 256, 4, {0, 64 / 255.f, 63 / 255.f, 127 / 255.f}},
      {{0, 0, 64, 64, 8, 4}, 256, 256, 3, {192 / 255.f, 0, 255 / 255.f, 63 / 255.f}},
      // An offset start moves every frame; rows go down by the frame height.
      {{16, 8, 32, 16, 6, 2}, 129, 65, 5, {(32 + 16) / 128.f, (8 + 32) / 64.f, (64 + 16 - 1) / 128.f, (8 + 32 + 15) / 64.f}},
      // No frames per row: every frame starts a row of its own.
      {{0, 0, 10, 10, 3, 0}, 101, 101, 2, {0, 20 / 100.f, 9 / 100.f, 29 / 100.f}},
      // A one-pixel texture divides by 1 instead of 0; a sheet beyond its texture runs past 1.
      {{0, 0, 4, 4, 1, 1}, 1, 1, 0, {0, 0, 3, 3}},
      // The smallest texture size a file can give divides without overflow.
      {{0, 0, 4, 4, 1, 1}, INT_MIN, INT_MIN, 0, {0, 0, 3 / -2147483649.f, 3 / -2147483649.f}},
  };
  for (const RectCase& c : cases) {
    std::vector<UVRect> frames;
    effects::CutFrames(c.sheet, c.textureWidth, c.textureHeight, frames);
    ASSERT_EQ(static_cast<int>(frames.size()), c.sheet.frameCount);
    UVRect r = frames[c.frame];
    EXPECT_FLOAT_EQ(r.left, c.expected.left) << c.frame;
    EXPECT_FLOAT_EQ(r.top, c.expected.top) << c.frame;
    EXPECT_FLOAT_EQ(r.right, c.expected.right) << c.frame;
    EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom) << c.frame;
  }
  EXPECT_EQ(effects::FrameAt({}, 0), UVRect{});  // no frames: an empty rectangle, not a read past the end
}

// A set over a folder of group files, on the null device.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : renderer(gfx::CreateNullDevice({640, 480, false})) {}

  // One group "g.txt" with the given global keys and sections.
  void Load(const std::string& text, const std::string& file = "g.txt") {
    files.Write("anims/" + file, text);
    set.LoadFromDir(files.Dir("anims"), "*.txt");
  }
  const effects::CAnimationDefinition* Get(const char* name) {
    const auto* a = set.Find(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  int StepsToLive(const char* name) {
    set.Emit(Get(name), {}, {});
    int steps = 0;
    while (set.LiveCount() > 0 && steps < 1000) {
      set.Step();
      ++steps;
    }
    return steps;
  }

  CurrentRenderer renderer;
  EffectFiles files;
  CAnimationSet set;
};

const char* kGroup =
    "name=sparks\nsizex=256\nsizey=256\nMaxAnimCount=10\n"
    "[Fast]\npicsizex=64\npicsizey=64\nframecount=4\nFrameCountPerLine=4\nTimePerFrame=0\nRenderSizex=8\nRenderSizey=4\n"
    "[Slow]\npicsizex=64\npicsizey=64\nframecount=4\nFrameCountPerLine=4\nTimePerFrame=2\nRenderSizex=8\nRenderSizey=4\n"
    "[Ten]\npicsizex=16\npicsizey=16\nframecount=10\nFrameCountPerLine=10\nTimePerFrame=1\nRenderSizex=2\nRenderSizey=2\n"
    "[Drift]\nframecount=50\nTimePerFrame=10\nSpeedDecay=0.1\n"
    "[Flat]\nframecount=2\nTimePerFrame=5\nRenderSizex=6\nRenderSizey=4\ndirection=Y\n";

TEST_F(AnimationTest, LifetimesInSteps) {
  ReportCapture reports;
  Load(kGroup);
  // Every frame shows for TimePerFrame + 1 steps.
  EXPECT_EQ(StepsToLive("fast"), 4);
  EXPECT_EQ(StepsToLive("SLOW"), 12);
  EXPECT_EQ(StepsToLive("Ten"), 20);
  EXPECT_EQ(reports.Take(), "");
}

TEST_F(AnimationTest, FullGroupDropsEmitsAndDyingSpritesSwapWithTheLast) {
  Load(kGroup);
  auto* group = set.Group(0);
  for (int i = 0; i < 11; ++i) set.Emit(Get("Drift"), {float(i), 0, 0}, {});
  EXPECT_EQ(group->liveCount, 10);  // the eleventh is ignored
  set.ClearLive();
  set.Emit(Get("Drift"), {1, 0, 0}, {});
  set.Emit(Get("Fast"), {2, 0, 0}, {});
  set.Emit(Get("Drift"), {3, 0, 0}, {});
  for (int i = 0; i < 4; ++i) set.Step();  // "Fast" dies at the fourth step
  ASSERT_EQ(group->liveCount, 2);
  EXPECT_EQ(group->live[0].position.x, 1);
  EXPECT_EQ(group->live[1].position.x, 3);
}

TEST_F(AnimationTest, VelocityDecaysAndScaleGrowsOverTheFrames) {
  Load(kGroup);
  set.Emit(Get("Drift"), {0, 0, 0}, {10, 0, 0});
  set.EmitScaled(Get("Ten"), {0, 0, 0}, {}, 1, 3);
  auto* g = set.Group(0);
  set.Step();
  EXPECT_FLOAT_EQ(g->live[0].position.x, 10);
  EXPECT_FLOAT_EQ(g->live[0].velocity.x, 9);
  set.Step();
  EXPECT_FLOAT_EQ(g->live[0].position.x, 19);
  EXPECT_FLOAT_EQ(g->live[0].velocity.x, 8.1f);
  for (int i = 2; i < 10; ++i) set.Step();
  EXPECT_FLOAT_EQ(g->live[1].scale.value, 3);  // frame count x time per frame steps
  for (int i = 10; i < 19; ++i) set.Step();
  EXPECT_FLOAT_EQ(g->live[1].scale.value, 3);  // and keeps it for the rest of its life
  set.Step();
  EXPECT_EQ(g->liveCount, 1);
}

TEST_F(AnimationTest, ViewFilterDropsSpritesOutsideTheCamera) {
  Load(kGroup);
  CCamera camera;  // at (0, 100, -80) looking at the origin
  camera.Rebuild();
  set.camera = &camera;
  set.viewFilter = true;
  set.Emit(Get("Fast"), {0, 100, -200}, {});  // behind the eye
  EXPECT_EQ(set.LiveCount(), 0);
  set.Emit(Get("Fast"), {0, 0, 0}, {});
  EXPECT_EQ(set.LiveCount(), 1);
  set.viewFilter = false;
  set.Emit(Get("Fast"), {0, 100, -200}, {});
  EXPECT_EQ(set.LiveCount(), 2);
}

TEST_F(AnimationTest, OrientationsOfTheWorldQuads) {
  Load(kGroup);
  CCamera camera;
  camera.Rebuild();
  set.camera = &camera;
  auto* g = set.Group(0);
  set.Emit(Get("Flat"), {10, 5, 20}, {});
  set.Draw();
  // Direction "y": flat in the horizontal plane, 6 wide along x and 4 deep along z.
  const gfx::VertexPT* v = g->vertices.data();
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i].y, 5);
  EXPECT_FLOAT_EQ(v[0].x, 7);
  EXPECT_FLOAT_EQ(v[3].x, 13);
  EXPECT_FLOAT_EQ(v[0].z, 18);
  EXPECT_FLOAT_EQ(v[3].z, 22);
  // Camera-facing: the corners lie in the plane of the camera's right and up vectors.
  set.ClearLive();
  set.Emit(Get("Fast"), {1, 2, 3}, {});
  set.Draw();
  Vector3 diag = Vector3{v[0].x, v[0].y, v[0].z} - Vector3{v[3].x, v[3].y, v[3].z};
  EXPECT_NEAR(Dot(diag, camera.direction), 0, 1e-4);
  EXPECT_NEAR(Dot(diag, camera.right), 8, 1e-4);
  EXPECT_NEAR(Dot(diag, camera.up), 4, 1e-4);
  EXPECT_EQ(renderer.Device().Stats().drawCalls, 2);  // one per group and draw
}

TEST_F(AnimationTest, ReleaseDropsTheGroupsAndCountsAGeneration) {
  Load(kGroup);
  int before = set.Generation();
  set.Release();
  EXPECT_EQ(set.GroupCount(), 0);
  EXPECT_EQ(set.Find("Fast"), nullptr);
  EXPECT_NE(set.Generation(), before);
}

struct BadCase {
  const char* name;
  const char* file;
  const char* reports;  // the captured boxes, UTF-8
  int groups, capacity;
};

TEST_F(AnimationTest, BadDataLoadsWithoutCrashing) {
  const BadCase cases[] = {
      {"huge capacity", "MaxAnimCount=100000\n[A]\nframecount=1\n",
       "[CAnimationGroup] warning:MaxAnimCount clamped to 16384\n", 1, 16384},
      {"negative capacity and counts", "MaxAnimCount=-5\n[A]\nframecount=-3\nFrameCountPerLine=-1\nTimePerFrame=-9\n", "",
       1, 0},
      {"zero sizes", "MaxAnimCount=4\nsizex=0\nsizey=1\n[A]\nframecount=2\npicsizex=0\n", "", 1, 4},
      {"missing texture", "MaxAnimCount=4\ntexture=nothing.png\n[A]\nframecount=1\n",
       "[CTexture] warning:cant open tex file :nothing.png\n", 1, 4},
      {"unreadable section", "MaxAnimCount=4\n[A] // note\nframecount=1\n",
       "[CAnimationGroup] warning:A Load Fail\n[global] Animation Group Load Fail at:g.txt\n", 0, 0},
  };
  for (const BadCase& c : cases) {
    set.Release();
    ReportCapture reports;
    Load(c.file);
    EXPECT_EQ(reports.Take(), c.reports) << c.name;
    ASSERT_EQ(set.GroupCount(), c.groups) << c.name;
    if (!c.groups) continue;
    EXPECT_EQ(set.Group(0)->maxCount, c.capacity) << c.name;
    // Emits, steps and draws stay inside the group whatever its numbers.
    for (int i = 0; i < 20; ++i) {
      set.Emit(set.Find("A"), {}, {});
      set.EmitScaled(set.Find("A"), {}, {}, 1, 2);
      set.Draw();
      set.DrawScreen();
      set.Step();
    }
    for (const auto& v : set.Group(0)->vertices) EXPECT_FALSE(std::isnan(v.u) || std::isnan(v.v)) << c.name;
  }
}

}  // namespace
