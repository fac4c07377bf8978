// A scrolling strip allocates nothing per step once its ring has grown.
#include <gtest/gtest.h>

#include "support/alloc_count.h"
#include "terrain/height_terrain.h"

TEST(TerrainAllocation, ScrollingStepsAllocateNothing) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  CHeightTerrain terrain;
  terrain.blocks.params = {10, 1, 10, 1, 1};
  for (const char* n : {"A", "B", "C"}) terrain.blocks.Add(n).grid = {2, 2, {0, 0, 0, 0}};
  ASSERT_EQ(terrain.order.Parse({"A", "[L", "B", "]", "C"}, terrain.blocks).stop, TerrainOrder::Stop::None);
  terrain.started = true;
  terrain.speed.Set(-2);
  const TerrainViewBox box{-50, 50, -20, 300};
  // Fifty scrolling updates before counting let the strip and its storage grow to their working
  // size, so the counted steps can only reuse it.
  for (int i = 0; i < 50; ++i) terrain.Update(box);
  // The loop is released before the count is taken, so whatever the release stores is not counted.
  terrain.DisableLoop("L");
  const long before = alloc_count::Allocations();
  for (int i = 0; i < 500; ++i) {
    terrain.Update(box);
    // z runs from 0 to 499, past the box's far edge at 300, so lookups both on the strip and
    // beyond it are counted.
    terrain.GetHeightAtPoint(3, float(i));
  }
  EXPECT_EQ(alloc_count::Allocations(), before);
}
