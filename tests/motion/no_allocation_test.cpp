// Stepping records is on the per-step hot path: it must not touch the heap.
#include <gtest/gtest.h>

#include "support/alloc_count.h"
#include "motion/position_record.h"

namespace {

// Setup runs before the count is taken, so only the 200 steps and the two calls after them are
// measured.
TEST(PositionRecordHotPath, StepAllocatesNothing) {
  // Without counting, the before and after values could not differ, and the check would prove
  // nothing.
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  // The five records reach free, spring, ease, steer, linear and heading-driven stepping, so each
  // of these paths is measured.
  PositionRecord records[5];
  records[0].translation.StartFree({1, 0, 0});
  records[1].translation.StartSpring({5, 5, 5}, 100);
  records[2].translation.StartEase({5, 0, 5}, 30);
  records[2].rotationX.StartSteer(2.0f, 50);
  records[3].motionType = PositionRecord::kHeading;
  records[3].translation.StartFree({});
  records[3].translation.scalarSpeed = 1;
  records[4].rotationY.StartLinear(3.0f, 7);
  long before = alloc_count::Allocations();
  for (int step = 0; step < 200; ++step)
    for (auto& p : records) p.Step();
  records[0].RelativeRotate(0.1f, 0.2f, 0.3f);
  records[0].TurnToVelocity();
  EXPECT_EQ(alloc_count::Allocations(), before);
}

}  // namespace
