// Once a group is loaded, emitting, stepping and drawing effects never touch the heap.
#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/stripes.h"
#include "effects_fixture.h"
#include "render/camera.h"
#include "support/alloc_count.h"

namespace {

// Ten warm-up frames come first, so the pool and any buffer grown on first use are in place. After
// that, a single allocation in the next 200 frames fails the test.
TEST(EffectsHotPath, AnimationsAllocateNothingOnceLoaded) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  CurrentRenderer renderer(gfx::CreateNullDevice({640, 480, false}));
  EffectFiles files;
  files.Write("a/g.txt", "MaxAnimCount=64\n[S]\nframecount=3\nTimePerFrame=1\nRenderSizex=4\nRenderSizey=4\n");
  effects::CAnimationSet set;
  CCamera camera;
  set.camera = &camera;
  // The measured path runs with viewFilter set.
  set.viewFilter = true;
  set.LoadFromDir(files.Dir("a"), "*.txt");
  const auto* s = set.Find("S");
  ASSERT_NE(s, nullptr);
  auto frame = [&](int i) {
    // Each frame starts two effects, one through EmitScaled. Positions cycle with i % 7 and i % 5,
    // so effects keep ending and starting.
    set.Emit(s, {float(i % 7), 0, 0}, {1, 0, 0});
    set.EmitScaled(s, {0, 0, float(i % 5)}, {}, 1, 2);
    set.Step();
    set.Draw();
    set.DrawScreen();
  };
  for (int i = 0; i < 10; ++i) frame(i);
  long before = alloc_count::Allocations();
  for (int i = 0; i < 200; ++i) frame(i);
  EXPECT_EQ(alloc_count::Allocations(), before);
  set.Release();
}

TEST(EffectsHotPath, StripesAllocateNothingOncePulling) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  CurrentRenderer renderer(gfx::CreateNullDevice({640, 480, false}));
  EffectFiles files;
  files.Write("s/g.txt", "MaxStripeCount=8\nSegmentCount=4\nCPPerSegment=2\nAllowedIdleTime=3\n[T]\nwidth=2\n");
  effects::CStripeSet set;
  CCamera camera;
  set.camera = &camera;
  set.LoadFromDir(files.Dir("s"), "*.txt");
  const auto* t = set.Find("T");
  int handles[8];
  // All eight slots allowed by MaxStripeCount=8 are taken up front.
  for (int& h : handles) h = set.Create(t, {}, 1);
  // A stripe that dies frees its slot; one made again in a used slot keeps its ring.
  auto frame = [&](int i) {
    // Only the first seven are pulled. handles[7] is left idle past AllowedIdleTime=3 and is
    // recreated on frames 0, 10, 20, and so on, so slot reuse is measured.
    for (int k = 0; k < 7; ++k) set.Pull(handles[k], {float(i), float(k), 0}, {0, 1, 0}, 1);
    if (i % 10 == 0) handles[7] = set.Create(t, {}, 1);
    set.Step();
    set.Draw();
  };
  for (int i = 0; i < 20; ++i) frame(i);
  long before = alloc_count::Allocations();
  for (int i = 0; i < 200; ++i) frame(i);
  EXPECT_EQ(alloc_count::Allocations(), before);
  set.Release();
}

TEST(EffectsHotPath, BillboardsAllocateNothingOnceLoaded) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  CurrentRenderer renderer(gfx::CreateNullDevice({640, 480, false}));
  EffectFiles files;
  files.Write("b/g.txt", "MaxBBCount=16\n[T]\nframecount=3\nTimePerFrame=2\ndirection=dirperp\n"
                         "[U]\nframecount=2\ndirection=dirz\n");
  effects::CBillboardSet set;
  CCamera camera;
  set.camera = &camera;
  set.LoadFromDir(files.Dir("b"), "*.txt");
  // Both sections are in one file, so they share one group capped at MaxBBCount=16. Twenty submits
  // per frame run four past the cap, which measures the full-batch path too.
  effects::CBillboardInstance bbs[20];
  PositionRecord records[20];
  for (int i = 0; i < 20; ++i) {
    // Odd indices get "T" and even ones get "U", ten of each.
    bbs[i].type = set.FindType(i % 2 ? "T" : "U");
    bbs[i].owner = &records[i];
  }
  auto frame = [&] {
    for (auto& b : bbs) {
      b.Step();
      b.Submit();
    }
    set.Draw();
  };
  for (int i = 0; i < 5; ++i) frame();
  long before = alloc_count::Allocations();
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(alloc_count::Allocations(), before);
  set.Release();
}

}  // namespace
