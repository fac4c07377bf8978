// Mesh and posture files as the loaders read them: positional lines, lower-cased names,
// parents found above their children, radians in meshes and degrees in postures.
#include <cmath>
#include <numbers>

#include "model_fixture.h"

namespace {

// Parses the text, checks that ParseMesh succeeds or fails as expected, and returns whatever parts
// are left.
std::vector<TMeshPart> Parse(const std::string& text, bool expectOk = true) {
  std::vector<TMeshPart> parts;
  EXPECT_EQ(ParseMesh(ReaderOf(text), parts), expectOk) << text;
  return parts;
}

TEST(MeshFile, PartsFollowSectionOrderWithLowerCasedNamesAndTheirParents) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> parents;
  } cases[] = {
      {"parent named in another letter case", PartText("Body", "", "0,0,0", "0,0,0") + PartText("Gun", "BODY", "1,2,3", "0,0,0"),
       {-1, 0}},
      {"parent defined later is no parent", PartText("Body", "", "0,0,0", "0,0,0") + PartText("Gun", "tail", "0,0,0", "0,0,0") +
                                                PartText("Tail", "body", "0,0,0", "0,0,0"),
       {-1, -1, 0}},
      {"part 0 is always a root", PartText("Body", "body", "0,0,0", "0,0,0"), {-1}},
      {"first of two equal names", PartText("A", "", "0,0,0", "0,0,0") + PartText("a", "", "0,0,0", "0,0,0") +
                                       PartText("B", "a", "0,0,0", "0,0,0"),
       {-1, -1, 0}},
  };
  // Parents are matched to earlier parts regardless of letter case. A later part cannot be a
  // parent, part 0 stays a root, and of two equal names the first one wins.
  for (const Case& c : cases) {
    auto parts = Parse(c.text);
    ASSERT_EQ(parts.size(), c.parents.size()) << c.what;
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].part.parentIndex, c.parents[i]) << c.what << " part " << i;
  }
  auto parts = Parse(PartText("Body", "", "0,0,0", "0,0,0") + PartText("Gun", "BODY", "1,2,3", "0,0,0"));
  EXPECT_EQ(parts[1].part.name, "gun");
  EXPECT_EQ(parts[1].part.parentName, "body");
}

TEST(MeshFile, LinesAreReadByPosition) {
  // Each section has the lines parent, offset and rotation, a vertex count, vertex lines of x, y,
  // z, u, v, nx, ny, nz, then a triangle count and triangle lines. Numbers may also be separated
  // by semicolons.
  auto parts = Parse("[P]\nparent=\noffset=1;2,3\nrotation=90,0,0.5\n1\n1,2,3,0.5,0.25,0,1,0\n1\n0,0,0\n");
  ASSERT_EQ(parts.size(), 1u);
  const TMeshPart& p = parts[0];
  EXPECT_EQ(p.part.offset.x, 1);
  EXPECT_EQ(p.part.offset.y, 2);
  EXPECT_EQ(p.part.offset.z, 3);
  EXPECT_EQ(p.part.rotation.x, 90.0f);  // radians, as written
  EXPECT_EQ(p.part.rotation.z, 0.5f);
  const gfx::VertexPNT& v = p.vertices[0];
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(v.u, 0.5f);
  EXPECT_EQ(v.v, 0.25f);
  EXPECT_EQ(v.nx, 0);
  EXPECT_EQ(v.ny, 1);
  EXPECT_EQ(v.nz, 0);
  EXPECT_EQ(p.part.vertexCount, 1);
  EXPECT_EQ(p.part.triangleCount, 1);
}

TEST(MeshFile, ShortLinesReadMissingNumbersAsZero) {
  // Missing numbers read as zero: offset=5 gives (5,0,0), and the triangle "0,1" becomes 0, 1, 0.
  auto parts = Parse("[P]\nparent=\noffset=5\nrotation=\n2\n7\n1,2,3\n1\n0,1\n");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].part.offset.x, 5);
  EXPECT_EQ(parts[0].part.offset.y, 0);
  EXPECT_EQ(parts[0].vertices[0].x, 7);
  EXPECT_EQ(parts[0].vertices[0].nz, 0);
  EXPECT_EQ(parts[0].indices, (std::vector<uint16_t>{0, 1, 0}));
}

TEST(MeshFile, BadDataRejectsTheWholeMesh) {
  std::string big = "[P]\nparent=\noffset=\nrotation=\n65537\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"fewer vertex lines than the count", "[P]\nparent=\noffset=\nrotation=\n3\n0,0,0\n"},
      {"fewer triangle lines than the count", "[P]\nparent=\noffset=\nrotation=\n3\n0\n0\n0\n2\n0,1,2\n"},
      {"no triangle count", "[P]\nparent=\noffset=\nrotation=\n1\n0\n"},
      {"triangle index not below the vertex count", "[P]\nparent=\noffset=\nrotation=\n3\n0\n0\n0\n1\n0,1,3\n"},
      {"negative index", "[P]\nparent=\noffset=\nrotation=\n3\n0\n0\n0\n1\n0,-1,2\n"},
      {"negative vertex count", "[P]\nparent=\noffset=\nrotation=\n-1\n0\n"},
      {"more than 65536 vertices", big},
      {"section shorter than its header lines", "[P]\nparent=\n"},
      {"a good part then a bad one", PartText("A", "", "0,0,0", "0,0,0") + "[B]\nparent=\noffset=\nrotation=\n9\n"},
      {"no section at all", "just text\n"},
  };
  // On any failure the part list ends empty, even when an earlier part was good.
  for (const Case& c : cases) EXPECT_TRUE(Parse(c.text, false).empty()) << c.what;
  // 65536 vertices are still addressable with 16-bit indices.
  std::string edge = "[P]\nparent=\noffset=\nrotation=\n65536\n";
  for (int i = 0; i < 65536; ++i) edge += "0\n";
  // The triangle uses index 65535, the largest value a 16-bit index holds.
  edge += "1\n0,65535,1\n";
  EXPECT_EQ(Parse(edge).size(), 1u);
}

TEST(PostureFile, AnglesAreDegreesAndSectionsAreNumbered) {
  std::vector<TPosture> postures;
  // FrameCount=3 makes three postures, and section [n] fills posture n - 1. Angles are converted
  // from degrees, so 90 becomes pi/2, -180 becomes -pi and 45 becomes pi/4.
  ASSERT_TRUE(ParsePostures(ReaderOf("FrameCount=3\n[2]\n1,2,3,90,0,-180\n0;0;0;0;45;0\n[1]\n0,0,0,0,0,0\n"), postures));
  ASSERT_EQ(postures.size(), 3u);
  ASSERT_EQ(postures[0].size(), 1u);
  ASSERT_EQ(postures[1].size(), 2u);
  EXPECT_TRUE(postures[2].empty());  // a missing section is an empty posture
  EXPECT_EQ(postures[1][0].x, 1);
  EXPECT_EQ(postures[1][0].z, 3);
  EXPECT_FLOAT_EQ(postures[1][0].rx, std::numbers::pi_v<float> / 2);
  EXPECT_FLOAT_EQ(postures[1][0].rz, -std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(postures[1][1].ry, std::numbers::pi_v<float> / 4);
}

TEST(PostureFile, NoPostureIsAFailure) {
  std::vector<TPosture> postures;
  // A zero, missing, negative or very large FrameCount makes ParsePostures fail.
  for (const char* text : {"FrameCount=0\n[1]\n0,0,0,0,0,0\n", "[1]\n0,0,0,0,0,0\n", "FrameCount=-3\n", "FrameCount=99999999\n"})
    EXPECT_FALSE(ParsePostures(ReaderOf(text), postures)) << text;
}

}  // namespace
