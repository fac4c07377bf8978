// The order of tiles: parsing with its two stop messages, the forward and backward walks
// through loops, releasing a loop, and the bound on walks that find no block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/terrain_order.h"
#include "terrain/tile_set_data.h"

namespace {

class Order : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"A", "B", "C", "D"}) blocks.Add(n);
  }
  // The names of the blocks n walks show, starting after entry from.
  std::string Walk(int from, int n, bool forward) {
    std::string shown;
    int e = from;
    for (int i = 0; i < n; ++i) {
      e = forward ? order.Next(e, disabled) : order.Previous(e);
      if (e < 0) return shown + "-";
      shown += order[e].block->name;
    }
    return shown;
  }

  HeightBlockManager blocks;
  TerrainOrder order;
  DisabledLoops disabled;
};

const std::vector<std::string> kLoop = {"A", "[L", "B", "C", "]", "D"};

TEST_F(Order, LoopRepeatsUntilReleasedAndIsReenteredBackwards) {
  ASSERT_EQ(order.Parse(kLoop, blocks).stop, TerrainOrder::Stop::None);
  ASSERT_EQ(order.Size(), 6);
  EXPECT_EQ(order[1].kind, OrderEntry::kLoopStart);
  EXPECT_EQ(order[1].loopName, "L");
  EXPECT_EQ(order[1].partner, 4);
  EXPECT_EQ(order[4].partner, 1);

  const int first = order.Next(0, disabled);
  EXPECT_EQ(order[first].block->name, "B");  // the entry after the first one
  EXPECT_EQ(Walk(first, 5, true), "CBCBC");
  EXPECT_EQ(Walk(first, 5, false), "CBCBC");  // walking back enters the loop at its end

  disabled.Add("l");  // released by name, letter case aside
  EXPECT_EQ(Walk(first, 7, true), "CDABCDA");
  EXPECT_EQ(Walk(first, 3, false), "CBC");  // the backward walk ignores releases
}

TEST_F(Order, ParsingStopsAtTheFirstBadLine) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    TerrainOrder::Stop stop;
    int line;
    std::string block;
    int kept;
  };
  const Case cases[] = {
      {"closing bracket with no loop", {"A", "B", "]", "C"}, TerrainOrder::Stop::NoLoopStart, 2, "", 2},
      {"second closing bracket", {"[L", "A", "]", "]"}, TerrainOrder::Stop::NoLoopStart, 3, "", 3},
      {"blank line names the block \"\"", {"A", "", "B"}, TerrainOrder::Stop::UnknownBlock, 1, "", 1},
      {"unknown block", {"A", "Z"}, TerrainOrder::Stop::UnknownBlock, 1, "Z", 1},
      {"lines are not trimmed", {"A ", "B"}, TerrainOrder::Stop::UnknownBlock, 0, "A ", 0},
      {"block names ignore letter case", {"a", "b"}, TerrainOrder::Stop::None, 0, "", 2},
  };
  for (const Case& c : cases) {
    const TerrainOrder::ParseResult r = order.Parse(c.lines, blocks);
    EXPECT_EQ(r.stop, c.stop) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_EQ(r.name, c.block) << c.name;
    EXPECT_EQ(order.Size(), c.kept) << c.name;
  }
}

TEST_F(Order, WalksThatFindNoBlockEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* forward;
    const char* backward;
  };
  const Case cases[] = {
      {"only loop markers", {"[L", "]"}, "-", "-"},
      {"empty loop held", {"A", "[L", "]"}, "-", "-"},
      {"unclosed loop start", {"A", "[L", "B"}, "BAB", "BAB"},
      {"no entries", {}, "-", "-"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(order.Parse(c.lines, blocks).stop, TerrainOrder::Stop::None) << c.name;
    EXPECT_EQ(Walk(0, 3, true), c.forward) << c.name;
    EXPECT_EQ(Walk(0, 3, false), c.backward) << c.name;
  }
}

}  // namespace
