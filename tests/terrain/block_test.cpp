// Height blocks: the grid read from image pixels, the images refused, and the mesh with
// its vertex numbering, texture coordinates, normals and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "terrain/block_mesh.h"
#include "terrain/height_grid.h"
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
