// Terrain files: the three sections, blocks read relative to the file, and every message
// of bad data, with what stays loaded after it.
#include <gtest/gtest.h>

#include <string>

#include "render_text/report_capture.h"
#include "support/temp_root.h"
#include "terrain/height_terrain.h"
#include "terrain_files.h"

namespace {

// Each test gets a fresh root holding five images: flat black, a ramp whose columns are 0, 85, 170
// and 255, solid red, a 4 x 2 image and a 1 x 1 image.
class LoadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("Terrain/flat.bmp", GreyBmp(4, [](int, int) { return 0; }));
    root.Write("Terrain/ramp.bmp", GreyBmp(4, [](int x, int) { return x * 85; }));
    root.Write("Terrain/red.bmp", SolidBmp(4, {255, 0, 0}));
    root.Write("Terrain/wide.bmp", Bmp(4, 2, [](int, int) { return Rgb8{}; }));
    root.Write("Terrain/dot.bmp", SolidBmp(1, {0, 0, 0}));
  }
  // Loads a terrain file made of the given "data" keys, block list and order lines and
  // returns the messages it raised.
  std::string Load(const std::string& data, const std::string& blocklist, const std::string& order) {
    root.Write("Terrain/level.txt", "[data]\n" + data + "[blocklist]\n" + blocklist + "[order]\n" + order);
    // The capture lives only around this load, so it takes only that load's messages.
    ReportCapture capture;
    // The folder and file name differ in case from what was written, and the tests still expect
    // the file to be found.
    terrain.LoadFromFile(root.Path() + "/terrain/LEVEL.txt");
    return capture.Take();
  }

  // Declared before terrain, so terrain is destroyed first and the folder is removed after it.
  TempRoot root;
  CHeightTerrain terrain;
};

// Split 2 times dimension 4 gives Resolution() 8.
const std::string kData = "TileSetSizex=100\nTileSetSizey=20\nTileSetSizez=50\nTileSplitPerSet=2\nTileMeshDimention=4\n";
// height2 names RAMP.bmp while ramp.bmp was written, so block image names are matched whatever
// their case.
const std::string kBlocks = "name1=Flat\nheight1=flat.bmp\ntexture1=flat.bmp\nname2=Ramp\nheight2=RAMP.bmp\ntexture2=ramp.bmp\n";

TEST_F(LoadFile, ReadsTheThreeSections) {
  // name3 repeats Flat and is not loaded again, and the numbering breaks at 4, so Lost is never
  // read. The order has five entries: Flat, a loop start named Loop, Ramp, the loop end and Flat.
  EXPECT_EQ(Load(kData, kBlocks + "name3=Flat\nheight3=red.bmp\nname5=Lost\n", "Flat\n[Loop\nRamp\n]\nFlat"), "");
  const TileSetParams& p = terrain.blocks.params;
  EXPECT_EQ(p.sizeX, 100);
  EXPECT_EQ(p.sizeY, 20);
  EXPECT_EQ(p.sizeZ, 50);
  EXPECT_EQ(p.Resolution(), 8);
  ASSERT_EQ(terrain.blocks.blocks.size(), 2u);  // a repeated name is not loaded again; 4 is missing
  const CTerrainTileSetData& ramp = *terrain.blocks.Find("ramp");
  EXPECT_EQ(ramp.grid.width, 4);
  // Column 3 of the ramp is 255, which reads as 255 / 255 = 1.
  EXPECT_FLOAT_EQ(ramp.grid.At(3, 0), 1.0f);
  // The radius is the length of the tile set's diagonal (100, 20, 50).
  EXPECT_FLOAT_EQ(ramp.radius, std::sqrt(100.0f * 100 + 20 * 20 + 50 * 50));
  EXPECT_EQ(terrain.order.Size(), 5);
  EXPECT_EQ(terrain.order[1].loopName, "Loop");
}

// All cases reuse one terrain, so each load replaces the last, and the counts show what a failing
// load kept.
TEST_F(LoadFile, BadDataIsReportedAndKeepsWhatCameBefore) {
  struct Case {
    const char* name;
    std::string data, blocks, order;
    std::string messages;
    int blockCount, orderSize;
  };
  const std::string block = "[CTerrainTileSetData] ";
  // Order lines are read until the first bad one. "Flat\n]" keeps one entry and reports index 1,
  // and a blank line is reported with an empty name. A block whose buffers fail is still counted.
  // Zero sizes load neither blocks nor order.
  const Case cases[] = {
      {"loop end with no start", kData, kBlocks, "Flat\n]\nRamp", "[CHeightTerrain:] No corresponding Loop Start Found at1\n", 2, 1},
      {"unknown block", kData, kBlocks, "Flat\nRamp\nHill", "[CHeightTerrain:] TileSet Data Not FoundHill\n", 2, 2},
      {"blank line", kData, kBlocks, "Flat\n\nRamp", "[CHeightTerrain:] TileSet Data Not Found\n", 2, 1},
      {"height image missing", kData, "name1=A\nheight1=none.bmp\ntexture1=flat.bmp\n", "A",
       block + "HeightMap buffer Fail to be Created\n", 1, 1},
      {"height image not square", kData, "name1=A\nheight1=wide.bmp\n", "A",
       block + "HeightMap buffer Fail to be Created\n", 1, 1},
      {"height image of one pixel", kData, "name1=A\nheight1=dot.bmp\n", "A",
       block + "HeightMap buffer Fail to be Created\n", 1, 1},
      {"split of 0", "TileSetSizex=1\nTileSetSizez=1\nTileMeshDimention=4\n", "name1=A\nheight1=flat.bmp\n", "A",
       block + "Vertex buffer Fail to be Created\n", 1, 1},
      {"mesh over the index limit", "TileSetSizex=1\nTileSetSizez=1\nTileSplitPerSet=16\nTileMeshDimention=16\n",
       "name1=A\nheight1=flat.bmp\n", "A", block + "Index Buffer failed to be Created\n", 1, 1},
      {"tiles of no length", "TileSetSizex=1\nTileSplitPerSet=1\nTileMeshDimention=1\n", kBlocks, "Flat",
       "[CHeightTerrain:] TileSetSizex and TileSetSizez must be above 0\n", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.data, c.blocks, c.order), c.messages) << c.name;
    EXPECT_EQ(int(terrain.blocks.blocks.size()), c.blockCount) << c.name;
    EXPECT_EQ(terrain.order.Size(), c.orderSize) << c.name;
  }
}

TEST_F(LoadFile, AMissingFileLeavesNothingLoaded) {
  Load(kData, kBlocks, "Flat");
  // Start and Update give the terrain tiles, so the test can see them removed below.
  terrain.Start();
  terrain.Update({-100, 100, 0, 200});
  ASSERT_FALSE(terrain.tiles.Empty());
  ReportCapture capture;
  terrain.LoadFromFile(root.Path() + "/Terrain/none.txt");
  EXPECT_NE(capture.Take(), "");
  EXPECT_TRUE(terrain.blocks.Empty());
  EXPECT_TRUE(terrain.tiles.Empty());  // tiles never outlive the blocks they show
  // With no blocks, a height lookup inside the former area returns kNoGround.
  EXPECT_EQ(terrain.GetHeightAtPoint(0, 50), CHeightTerrain::kNoGround);
}

}  // namespace
