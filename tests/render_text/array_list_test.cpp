/*
 * ArrayList keeps elements in fixed-size blocks that are never moved. The cases show a default of
 * 20 per block, and a third constructor argument sets a smaller size. The owner and list names
 * passed to the constructor appear in its out-of-bounds reports. The tests cover the count and
 * block counters, stable addresses, out-of-range reads, Clear, ForEach order and move-only
 * elements.
 */
#include "render/array_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "report_capture.h"

TEST(ArrayList, CountersFollowTheBlocks) {
  struct Case {
    int appends, blocks, lastFill;
  };
  // With 20 per block, 21 appends give 2 blocks with 1 element in the last, while 40 fill both
  // blocks exactly.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {20, 1, 20}, {21, 2, 1}, {40, 2, 20}, {41, 3, 1}};
  for (const Case& c : cases) {
    ArrayList<int> list("owner", "ints");
    for (int i = 0; i < c.appends; ++i) list.Append(i);
    EXPECT_EQ(list.Count(), c.appends) << c.appends;
    EXPECT_EQ(list.BlockCount(), c.blocks) << c.appends;
    EXPECT_EQ(list.LastBlockFill(), c.lastFill) << c.appends;
  }
}

TEST(ArrayList, ElementsNeverMoveAndElement20IsInTheSecondBlock) {
  ArrayList<int> list("owner", "ints");
  int* stored[21];
  // Append returns the address of the stored element, and Get must give back that same address.
  for (int i = 0; i < 21; ++i) stored[i] = list.Append(i * 10);
  for (int i = 0; i < 21; ++i) {
    ASSERT_EQ(list.Get(i), stored[i]) << i;
    EXPECT_EQ(*list.Get(i), i * 10);
  }
  // Slot 0 of the second block: not contiguous with the first block's last slot
  // unless the allocator happened to place it there, but always the appended slot.
  EXPECT_EQ(*list.Get(20), 200);
}

TEST(ArrayList, OutOfRangeReportsAndGivesTheFirstElement) {
  ArrayList<int> list("UILayer", "controls");
  list.Append(7);
  list.Append(8);
  ReportCapture capture;
  // With two elements, 2, 99 and -1 are all out of range, and each one returns element 0 under an
  // "[owner:list]" report.
  for (int index : {2, 99, -1}) EXPECT_EQ(*list.Get(index), 7) << index;
  const std::string out = capture.Take();
  EXPECT_NE(out.find("[UILayer:controls] ArrayList Index Out Of Bounds"), std::string::npos) << out;
  EXPECT_EQ(list.Count(), 2);
}

TEST(ArrayList, EmptyListReportsAndGivesNoElement) {
  ArrayList<int> list("owner", "empty");
  ReportCapture capture;
  // On an empty list there is no first element to fall back on, so Get returns nullptr.
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_NE(capture.Take().find("ArrayList Index Out Of Bounds"), std::string::npos);
}

TEST(ArrayList, ClearDestroysElementsAndResets) {
  auto token = std::make_shared<int>(1);
  ArrayList<std::shared_ptr<int>> list("owner", "tokens", 4);
  for (int i = 0; i < 9; ++i) list.Append(token);
  // With blocks of 4, nine copies fill 3 blocks, and the use count is 10: the token plus nine
  // copies.
  EXPECT_EQ(token.use_count(), 10);
  list.Clear();
  // Clear destroys the copies, and the list can be appended to again afterwards.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.BlockCount(), 0);
  EXPECT_EQ(list.LastBlockFill(), 0);
  list.Append(token);
  EXPECT_EQ(**list.Get(0), 1);
}

TEST(ArrayList, ForEachVisitsInOrder) {
  // Blocks of 3 make the 8 values span three blocks, so ForEach must cross block boundaries in
  // order.
  ArrayList<int> list("owner", "ints", 3);
  for (int i = 0; i < 8; ++i) list.Append(i);
  int expect = 0;
  list.ForEach([&](int v) { EXPECT_EQ(v, expect++); });
  EXPECT_EQ(expect, 8);
}

TEST(ArrayList, HoldsMoveOnlyElements) {
  ArrayList<std::unique_ptr<int>> list("owner", "owned");
  list.Append(std::make_unique<int>(5));
  EXPECT_EQ(**list.Get(0), 5);
}
