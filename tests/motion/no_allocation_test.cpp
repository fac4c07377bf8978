// Stepping records is on the per-step hot path: it must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "world/motion/position_record.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(PositionRecordHotPath, StepAllocatesNothing) {
  PositionRecord records[5];
  records[0].translation.StartFree({1, 0, 0});
  records[1].translation.StartSpring({5, 5, 5}, 100);
  records[2].translation.StartEase({5, 0, 5}, 30);
  records[2].rotationX.StartSteer(2.0f, 50);
  records[3].motionType = PositionRecord::kHeading;
  records[3].translation.StartFree({});
  records[3].translation.scalarSpeed = 1;
  records[4].rotationY.StartLinear(3.0f, 7);
  long before = g_allocations.load();
  for (int step = 0; step < 200; ++step)
    for (auto& p : records) p.Step();
  records[0].RelativeRotate(0.1f, 0.2f, 0.3f);
  records[0].TurnToVelocity();
  EXPECT_EQ(g_allocations.load(), before);
}

}  // namespace
