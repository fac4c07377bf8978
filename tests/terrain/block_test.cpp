// Height blocks: the grid read from image pixels, the images refused, and the mesh with
// its vertex numbering, texture coordinates, normals and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "terrain/block_mesh.h"
#include "terrain/height_grid.h"
#include "terrain/tile_set_data.h"
#include "terrain_files.h"

namespace {

HeightGrid Decode(const std::string& bytes) {
  HeightGrid g;
  DecodeHeightGrid(bytes.data(), bytes.size(), g);
  return g;
}

TEST(HeightGridImage, PixelsAverageTheirChannels) {
  struct Case {
    const char* name;
    Rgb8 pixel;
    float height;
  };
  const Case cases[] = {
      {"white", {255, 255, 255}, 1.0f},
      {"black", {0, 0, 0}, 0.0f},
      {"red", {255, 0, 0}, 85.0f / 255.0f},
      {"sum rounds down", {1, 1, 0}, 0.0f},
      {"grey", {100, 101, 102}, 101.0f / 255.0f},
  };
  for (const Case& c : cases) {
    const HeightGrid g = Decode(SolidBmp(2, c.pixel));
    ASSERT_EQ(g.width, 2) << c.name;
    EXPECT_FLOAT_EQ(g.At(1, 1), c.height) << c.name;
  }
}

TEST(HeightGridImage, TopImageRowIsGridRowZero) {
  const HeightGrid g = Decode(GreyBmp(3, [](int x, int y) { return y == 0 ? 255 : x * 10; }));
  ASSERT_EQ(g.height, 3);
  EXPECT_FLOAT_EQ(g.At(2, 0), 1.0f);
  EXPECT_FLOAT_EQ(g.At(2, 1), 20.0f / 255.0f);
}

// The header of a square BMP too large to decode, with no pixels behind it.
std::string HugeHeader() {
  std::string b = SolidBmp(2, {0, 0, 0});
  for (int at : {18, 22}) {
    const int side = HeightGrid::kMaxSide + 1;
    for (int i = 0; i < 4; ++i) b[at + i] = char((side >> (8 * i)) & 255);
  }
  return b;
}

TEST(HeightGridImage, UnusableImagesGiveNoGrid) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"not an image", "not an image at all"},
      {"empty", ""},
      {"not square", Bmp(4, 2, [](int, int) { return Rgb8{9, 9, 9}; })},
      {"one pixel", SolidBmp(1, {9, 9, 9})},
      {"over the side limit", HugeHeader()},
  };
  for (const Case& c : cases) {
    HeightGrid g;
    EXPECT_FALSE(DecodeHeightGrid(c.bytes.data(), c.bytes.size(), g)) << c.name;
    EXPECT_TRUE(g.Empty()) << c.name;
  }
  HeightGrid g;
  EXPECT_FALSE(LoadHeightGrid("/no/such/height.bmp", g));
}

TEST(HeightGridImage, SampleBlendsFourPointsAndUsesTheLastRowWhole) {
  HeightGrid g{2, 2, {0.0f, 1.0f, 0.5f, 0.25f}};  // row 0: 0 1; row 1: 0.5 0.25
  EXPECT_FLOAT_EQ(g.Sample(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(g.Sample(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(g.Sample(1, 1), 0.25f);
  EXPECT_FLOAT_EQ(g.Sample(0.5f, 0.5f), (0 + 1 + 0.5f + 0.25f) / 4);
  EXPECT_FLOAT_EQ(g.Sample(NAN, 0), 0.0f);
}

// A 5 x 5 grid whose heights rise along x (columns) by 0.25 per column, and a bump.
HeightGrid Ramp() {
  HeightGrid g{5, 5, {}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) g.values.push_back(c * 0.25f + (r == 2 && c == 2 ? 0.5f : 0.0f));
  return g;
}

TEST(BlockMesh, VerticesAreNumberedRowByRowWithTheirPlaceAndTexture) {
  const TileSetParams p{40, 8, 20, 2, 2};  // D = 4: one vertex per grid point
  BlockMesh m;
  ASSERT_EQ(BuildBlockMesh(Ramp(), p, m), MeshResult::Built);
  ASSERT_EQ(m.vertices.size(), 25u);
  ASSERT_EQ(m.indices.size(), 2u * 16 * 3);
  const gfx::VertexPNT& v = m.vertices[1 * 5 + 3];  // row i = 1 (z), column j = 3 (x)
  EXPECT_FLOAT_EQ(v.x, (0.75f - 0.5f) * 40);
  EXPECT_FLOAT_EQ(v.z, (0.25f - 0.5f) * 20);
  EXPECT_FLOAT_EQ(v.y, 0.75f * 8);
  EXPECT_FLOAT_EQ(v.u, 0.75f);
  EXPECT_FLOAT_EQ(v.v, 0.25f);
  EXPECT_FLOAT_EQ(m.vertices[2 * 5 + 2].y, 1.0f * 8);
  // First quad: (a, b, a + 1), (a + 1, b, b + 1); the second quad follows along the row.
  const std::uint16_t first[] = {0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m.indices[i], first[i]) << i;
  EXPECT_EQ(m.indices[4 * 6], 5);  // the second quad row starts at vertex 5
}

TEST(BlockMesh, CoarserGridPointsAreChosenByIntegerDivision) {
  const TileSetParams p{4, 1, 4, 1, 3};  // D = 3 over a 5-wide grid: columns 0, 1, 2, 4
  BlockMesh m;
  ASSERT_EQ(BuildBlockMesh(Ramp(), p, m), MeshResult::Built);
  const float expected[] = {0.0f, 0.25f, 0.5f, 1.0f};
  for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(m.vertices[j].y, expected[j]) << j;
}

TEST(BlockMesh, NormalsOfCornersEdgesAndInterior) {
  const TileSetParams p{4, 4, 4, 1, 4};  // quads of 1 x 1; height step 1 per column
  BlockMesh m;
  ASSERT_EQ(BuildBlockMesh(Ramp(), p, m), MeshResult::Built);
  auto n = [&](int i, int j) { const auto& v = m.vertices[i * 5 + j]; return Vector3{v.nx, v.ny, v.nz}; };
  const float k = 1 / std::sqrt(2.0f);
  struct Case {
    const char* name;
    int i, j;
    Vector3 normal;
  };
  const Case cases[] = {
      {"corner", 0, 0, {0, 1, 0}},
      {"corner", 4, 4, {0, 1, 0}},
      {"first row tilts along x", 0, 2, {-k, k, 0}},          // (-(2 - 0), 2, 0)
      {"first column tilts along z", 2, 0, {0, 1, 0}},         // rows equal in column 0
      {"last column", 1, 4, {0, 1, 0}},
      {"interior slope", 1, 1, {-k, k, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = n(c.i, c.j);
    EXPECT_NEAR(got.x, c.normal.x, 1e-5) << c.name;
    EXPECT_NEAR(got.y, c.normal.y, 1e-5) << c.name;
    EXPECT_NEAR(got.z, c.normal.z, 1e-5) << c.name;
  }
  for (const auto& v : m.vertices) {  // every normal unit length and upward
    EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-5);
    EXPECT_GT(v.ny, 0.0f);
  }
}

TEST(BlockMesh, RefusesWhatCannotBeBuilt) {
  struct Case {
    const char* name;
    HeightGrid grid;
    TileSetParams params;
    MeshResult result;
  };
  const Case cases[] = {
      {"no grid", {}, {4, 1, 4, 1, 1}, MeshResult::NoGrid},
      {"rows fewer than columns", {3, 2, std::vector<float>(6)}, {4, 1, 4, 1, 1}, MeshResult::NoGrid},
      {"split 0", Ramp(), {4, 1, 4, 0, 4}, MeshResult::BadResolution},
      {"dimension negative", Ramp(), {4, 1, 4, 2, -3}, MeshResult::BadResolution},
      {"product overflows", Ramp(), {4, 1, 4, 65536, 65536}, MeshResult::BadResolution},
      {"256 x 256 vertices fit", Ramp(), {4, 1, 4, 15, 17}, MeshResult::Built},
      {"257 x 257 do not", Ramp(), {4, 1, 4, 16, 16}, MeshResult::TooManyVertices},
  };
  for (const Case& c : cases) {
    BlockMesh m;
    EXPECT_EQ(BuildBlockMesh(c.grid, c.params, m), c.result) << c.name;
  }
}

}  // namespace

namespace {

// A (d + 1)-wide grid of heights h(column, row) and its full mesh with quads of 1 x 1.
BlockMesh GridMesh(int d, float (*h)(int, int)) {
  HeightGrid g;
  g.width = g.height = d + 1;
  for (int row = 0; row <= d; ++row)
    for (int column = 0; column <= d; ++column) g.values.push_back(h(column, row));
  BlockMesh m;
  EXPECT_EQ(BuildBlockMesh(g, {float(d), 1, float(d), 1, d}, m), MeshResult::Built);
  return m;
}

}  // namespace

TEST(BlockLevels, CoverTheTileWithTheFullWindingAndKeepBothEdgeRowsWhole) {
  const int d = 8, n = d + 1;
  const BlockMesh m = GridMesh(d, [](int c, int r) { return float((c * 7 + r * 3) % 5) / 4; });
  const std::vector<BlockLevel> levels = BuildBlockLevels(m, d);
  ASSERT_EQ(levels.size(), 2u);  // steps 2 and 4; a step of 8 would leave one coarse row
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::vector<std::uint16_t>& ix = levels[l].indices;
    ASSERT_EQ(ix.size() % 3, 0u);
    EXPECT_LT(ix.size(), m.indices.size()) << l;
    long long doubledArea = 0;
    std::vector<bool> used(m.vertices.size());
    for (std::size_t t = 0; t < ix.size(); t += 3) {
      const int i0 = ix[t] / n, j0 = ix[t] % n, i1 = ix[t + 1] / n, j1 = ix[t + 1] % n, i2 = ix[t + 2] / n,
                j2 = ix[t + 2] % n;
      const long long o = (j1 - j0) * (i2 - i0) - (i1 - i0) * (j2 - j0);
      EXPECT_LT(o, 0) << "level " << l << " triangle " << t / 3;  // as (a, b, a + 1) of the full mesh
      doubledArea -= o;
      for (int k = 0; k < 3; ++k) used[ix[t + k]] = true;
    }
    EXPECT_EQ(doubledArea, 2LL * d * d) << l;  // no gap, no overlap
    for (int j = 0; j <= d; ++j) {
      EXPECT_TRUE(used[j]) << "level " << l << ", first row, column " << j;
      EXPECT_TRUE(used[d * n + j]) << "level " << l << ", last row, column " << j;
    }
  }
}

TEST(BlockLevels, ErrorIsTheLargestHeightLeftOut) {
  struct Case {
    const char* name;
    float (*h)(int, int);
    float error[2];
  };
  const Case cases[] = {
      {"flat", [](int, int) { return 0.5f; }, {0, 0}},
      {"sloped plane", [](int c, int r) { return float(c + 2 * r) / 24; }, {0, 0}},
      {"bump on an odd point", [](int c, int r) { return c == 3 && r == 3 ? 1.0f : 0.0f; }, {1, 1}},
      // Kept by the first level, which spreads it half-way to the points it leaves out.
      {"bump on a point of the first level", [](int c, int r) { return c == 4 && r == 2 ? 1.0f : 0.0f; }, {0.5f, 1}},
  };
  for (const Case& k : cases) {
    const std::vector<BlockLevel> levels = BuildBlockLevels(GridMesh(8, k.h), 8);
    ASSERT_EQ(levels.size(), 2u) << k.name;
    for (int l = 0; l < 2; ++l) EXPECT_NEAR(levels[l].error, k.error[l], 1e-5f) << k.name << " level " << l + 1;
  }
}

TEST(BlockLevels, TheCoarsestLevelWithinThePixelBoundIsDrawn) {
  CTerrainTileSetData block;
  block.levels = {{0, 8, 0.0f}, {8, 4, 1.0f}, {12, 2, 4.0f}};
  struct Case {
    float depth;
    int level;
  } cases[] = {{50, 0}, {100, 1}, {399, 1}, {400, 2}, {1e6f, 2}, {0, 0}, {-10, 0}};
  for (const Case& c : cases) EXPECT_EQ(block.LevelFor(c.depth, 100, 1), c.level) << c.depth;
  EXPECT_EQ(block.LevelFor(1e6f, 0, 1), 0);  // no projection
}
