// The scrolling strip: generation, filling and trimming against the view box, the order
// it shows, the ground height, the sideways copies, and the terrain's messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_text/report_capture.h"
#include "terrain/height_terrain.h"

namespace {

constexpr float kW = 10, kL = 10, kY = 4;

class Strip : public ::testing::Test {
 protected:
  void SetUp() override {
    terrain.blocks.params = {kW, kY, kL, 1, 1};
    for (const char* n : {"A", "B", "C", "D"}) {
      CTerrainTileSetData& b = terrain.blocks.Add(n);
      b.params = terrain.blocks.params;
      // Rows 0, 1, 2 along z; columns along x: heights 0, 0.5, 1 across every row.
      b.grid = {3, 3, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1}};
    }
    terrain.blocks.blocks[3]->grid.values[4] = 0.25f;  // D: the middle point lower
  }
  void UseOrder(const std::vector<std::string>& lines) {
    ASSERT_EQ(terrain.order.Parse(lines, terrain.blocks).stop, TerrainOrder::Stop::None);
    terrain.started = true;
  }
  // Block names front to back.
  std::string Shown() const {
    std::string s;
    for (int i = 0; i < terrain.tiles.Size(); ++i) s += terrain.BlockOf(terrain.tiles[i])->name;
    return s;
  }
  std::vector<float> Zs() const {
    std::vector<float> z;
    for (int i = 0; i < terrain.tiles.Size(); ++i) z.push_back(terrain.tiles[i].z);
    return z;
  }

  CHeightTerrain terrain;
  TerrainViewBox box{-20, 20, 0, 45};
};

const std::vector<std::string> kLoop = {"A", "[L", "B", "C", "]", "D"};

TEST_F(Strip, GeneratesFromTheBackOfTheViewAndCoversIt) {
  UseOrder(kLoop);
  terrain.Update(box);
  EXPECT_EQ(Shown(), "BCBCB");  // front to back: the first tile, B, is the back one
  EXPECT_EQ(Zs(), (std::vector<float>{45, 35, 25, 15, 5}));
  terrain.Update(box);  // standing still: nothing changes
  EXPECT_EQ(Zs(), (std::vector<float>{45, 35, 25, 15, 5}));
}

TEST_F(Strip, ScrollingAddsInFrontAndDropsBehindAndFollowsTheReleasedLoop) {
  UseOrder(kLoop);
  terrain.Update(box);
  terrain.speed.Set(-5);
  std::string fronts;
  for (int step = 0; step < 8; ++step) {
    if (step == 2) terrain.DisableLoop("L");
    const int before = terrain.tiles.Size();
    const int entry = terrain.tiles.Front().entry;
    terrain.Update(box);
    if (terrain.tiles.Front().entry != entry) fronts += terrain.BlockOf(terrain.tiles.Front())->name;
    EXPECT_LE(std::abs(terrain.tiles.Size() - before), 1);
  }
  EXPECT_EQ(fronts, "CDAB");  // released at the next loop end: C, then D, A, B
  // Nothing lies wholly outside the box and one tile's length beyond it.
  EXPECT_GE(terrain.tiles.Back().z - kL / 2, box.minZ - kL);
  EXPECT_LE(terrain.tiles.Front().z + kL / 2, box.maxZ + kL);
}

TEST_F(Strip, StandingStillFollowsTheView) {
  UseOrder(kLoop);
  terrain.Update(box);
  const TerrainViewBox behind{-20, 20, -30, 15};  // the camera backs off: tiles behind
  terrain.Update(behind);
  EXPECT_EQ(Zs(), (std::vector<float>{15, 5, -5, -15, -25}));
  EXPECT_EQ(Shown(), "CBCBC");  // backwards the loop is entered again
}

TEST_F(Strip, GroundHeight) {
  UseOrder({"A", "B"});
  terrain.Update(box);  // tiles B A B A B at z 45 ... 5 (first tile B at z 5)
  terrain.height.Set(100);
  struct Case {
    const char* name;
    float x, z, height;
  };
  const Case cases[] = {
      {"grid point at the left edge", -5, 5, 0 * kY + 100},
      {"grid point in the middle", 0, 5, 0.5f * kY + 100},
      {"grid point at the right edge wraps to the left", 5, 5, 0 * kY + 100},
      {"x wraps by W", 0 + kW, 5, 0.5f * kY + 100},
      {"x wraps far off", 2.5f - 300 * kW, 5, 0.75f * kY + 100},
      {"between points", 2.5f, 5, 0.75f * kY + 100},
      {"last row of the front tile", 0, 50, 0.5f * kY + 100},
      {"beyond the front", 0, 50.01f, CHeightTerrain::kNoGround},
      {"beyond the back", 0, -0.01f, CHeightTerrain::kNoGround},
      {"not a number", 0, NAN, CHeightTerrain::kNoGround},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(terrain.GetHeightAtPoint(c.x, c.z), c.height) << c.name;
}

TEST_F(Strip, GroundHeightTakesTheFrontTileOnASharedEdge) {
  UseOrder({"A", "D"});
  terrain.Update(box);  // D at 5, A at 15, D at 25 ...
  // z = 10 is the back edge of A (its row 0) and the front edge of D (its row 2).
  EXPECT_EQ(terrain.BlockOf(terrain.tiles[3])->name, "A");
  EXPECT_FLOAT_EQ(terrain.GetHeightAtPoint(0, 10), 0.5f * kY);
  EXPECT_FLOAT_EQ(terrain.GetHeightAtPoint(0, 5), 0.25f * kY);  // D's lowered middle
  EXPECT_FLOAT_EQ(CHeightTerrain().GetHeightAtPoint(0, 0), CHeightTerrain::kNoGround);
}

TEST_F(Strip, SidewaysCopiesCoverTheViewWhateverTheOffset) {
  auto places = [&](float offset) {
    terrain.offsetX.Set(offset);
    const SidewaysCopies c = terrain.CopiesFor(-12, 12);
    std::vector<float> xs;
    for (int k = c.first; k <= c.last; ++k) xs.push_back(c.offset + k * kW);
    return xs;
  };
  EXPECT_EQ(places(1.5f * kW), places(-0.5f * kW));
  EXPECT_EQ(places(1.5f * kW), (std::vector<float>{-15, -5, 5, 15}));
  EXPECT_EQ(places(0), (std::vector<float>{-10, 0, 10}));
  EXPECT_EQ(places(2 * kW + 1), places(1));
  EXPECT_GE(places(1e30f).size(), 3u);  // a far offset still wraps
  EXPECT_LE(places(1e30f).size(), 4u);
  terrain.offsetX.Set(0);
  const SidewaysCopies wide = terrain.CopiesFor(-1e30f, 1e30f);
  EXPECT_EQ(wide.first, -CHeightTerrain::kMaxCopiesPerSide);
  EXPECT_EQ(wide.last, CHeightTerrain::kMaxCopiesPerSide);
}

// A view too wide is reported at every update that tries to generate; an order that
// holds no block once per load.
TEST_F(Strip, BadViewsAndOrdersAreReportedAndGenerateNothing) {
  const std::string tooWide = "[CHeightTerrain:] View Too Wide, Cant Generate Terrain tiles\n";
  struct Case {
    const char* name;
    std::vector<std::string> order;
    TerrainViewBox box;
    std::string messages;  // of five updates
  };
  const Case cases[] = {
      {"view too wide", {"A"}, {-1e11f, 1e11f, 0, 45}, tooWide + tooWide + tooWide + tooWide + tooWide},
      {"view not a number", {"A"}, {NAN, 0, 0, 45}, tooWide + tooWide + tooWide + tooWide + tooWide},
      {"only loop markers", {"[L", "]"}, {-20, 20, 0, 45}, "[CHeightTerrain:] No TileSet Found in Order\n"},
  };
  for (const Case& c : cases) {
    CHeightTerrain t;
    t.blocks.params = terrain.blocks.params;
    t.blocks.Add("A").grid = {2, 2, {0, 0, 0, 0}};
    ASSERT_EQ(t.order.Parse(c.order, t.blocks).stop, TerrainOrder::Stop::None);
    t.started = true;
    ReportCapture capture;
    for (int step = 0; step < 5; ++step) t.Update(c.box);
    EXPECT_EQ(capture.Take(), c.messages) << c.name;
    EXPECT_TRUE(t.tiles.Empty()) << c.name;
  }
}

TEST_F(Strip, TheStripIsBoundedWhenTilesCannotCoverTheView) {
  UseOrder({"A"});
  terrain.Update({-20, 20, 0, 1e9f});  // 1e8 tiles would be needed
  EXPECT_EQ(terrain.tiles.Size(), CHeightTerrain::kMaxTiles);
  terrain.speed.Set(1e30f);  // every tile leaves the view at once
  terrain.Update({-20, 20, 0, 1e9f});
  EXPECT_TRUE(terrain.tiles.Empty());
  terrain.speed.Set(0);
  terrain.Update(box);  // and the strip starts again
  EXPECT_EQ(terrain.tiles.Size(), 5);
}

TEST_F(Strip, StartAndStop) {
  ReportCapture capture;
  CHeightTerrain empty;
  empty.Start();
  EXPECT_FALSE(empty.started);
  EXPECT_EQ(capture.Take(), "[CHeightTerrain:] Cant Start Terrain, not loaded\n");

  UseOrder(kLoop);
  terrain.material.power = 9;
  terrain.started = false;
  terrain.Start();
  EXPECT_TRUE(terrain.started);
  EXPECT_EQ(terrain.material.power, 2.0f);  // the renderer's default material again
  terrain.Update(box);
  terrain.DisableLoop("L");
  terrain.Stop();
  EXPECT_FALSE(terrain.started);
  EXPECT_TRUE(terrain.tiles.Empty());
  EXPECT_TRUE(terrain.order.Empty());
  EXPECT_FALSE(terrain.blocks.Empty());
  EXPECT_TRUE(terrain.disabledLoops.Contains("L"));
  terrain.Start();  // no order any more: started, but no tile comes
  terrain.Update(box);
  EXPECT_TRUE(terrain.tiles.Empty());
}

}  // namespace
