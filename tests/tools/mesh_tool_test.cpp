// orvane-mesh: a glTF model of three nodes converts into mesh and posture files that
// load and draw the same picture as the same shape written by hand; the angles follow
// the engine's rotation order; what the files cannot hold is refused with a reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "gltf_writer.h"
#include "math/matrix.h"
#include "model/lit_model_fixture.h"
#include "support/game_run.h"
#include "tools/mesh/convert.h"

namespace {

using gltf_test::Vec3;

TEST(EngineAngles, RebuildTheMatrixInTheEngineOrder) {
  const float cases[][3] = {{0, 0, 0},      {0.3f, 0, 0},     {0, -0.7f, 0},   {0, 0, 2.5f},
                            {0.4f, 0.5f, 0.6f}, {-2.9f, 1.2f, 0.1f}, {1.0f, std::numbers::pi_v<float> / 2, 0}};
  for (const auto& a : cases) {
    // The engine's part rotation for row vectors, transposed into the column form.
    Matrix row = Matrix::RotationZ(a[2]) * Matrix::RotationY(a[1]) * Matrix::RotationX(a[0]);
    double m[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = row.m[c][r];
    auto back = mesh_tool::EngineAngles(m);
    Matrix again = Matrix::RotationZ(float(back[2])) * Matrix::RotationY(float(back[1])) * Matrix::RotationX(float(back[0]));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(again.m[r][c], row.m[r][c], 1e-5) << a[0] << "," << a[1] << "," << a[2];
  }
}

// The model: a hull, an arm turned about y at its right side, a tip turned about z and
// scaled 2 at the arm's end; the animation swings the arm about x.
constexpr float kArmTurn = 0.6f, kTipTurn = 0.5f, kSwing = 0.4f;

gltf_test::File ThreeNodes() {
  gltf_test::File f;
  f.meshes = {gltf_test::Box({-6, -2, -10}, {6, 2, 10}), gltf_test::Box({0, -1, -1}, {8, 1, 1}),
              gltf_test::Box({0, -0.5f, -0.5f}, {2, 0.5f, 0.5f})};
  f.nodes = {{"Hull", -1, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, 0},
             {"Arm", 0, {6, 1, 5}, gltf_test::AxisAngle({0, 1, 0}, kArmTurn), {1, 1, 1}, 1},
             {"Tip", 1, {8, 0, 0}, gltf_test::AxisAngle({0, 0, 1}, kTipTurn), {2, 2, 2}, 2}};
  f.animation = {{1, {0, 1}, {gltf_test::AxisAngle({0, 1, 0}, kArmTurn), gltf_test::AxisAngle({1, 0, 0}, kSwing)}}};
  return f;
}

// The same shape in the engine's own terms, by hand: z mirrored (the engine is
// left-handed), so turns about x and y change sign, and faces wound clockwise.
std::string EngineBox(const std::string& name, const std::string& parent, const std::string& offset,
                      const std::string& rotation, Vec3 lo, Vec3 hi) {
  gltf_test::Mesh m = gltf_test::Box(lo, hi);
  std::string s = "[" + name + "]\nparent=" + parent + "\noffset=" + offset + "\nrotation=" + rotation + "\n" +
                  std::to_string(m.positions.size() / 3) + "\n";
  for (std::size_t v = 0; v < m.positions.size() / 3; ++v) {
    char line[200];
    std::snprintf(line, sizeof line, "%g,%g,%g,%g,%g,%g,%g,%g\n", m.positions[3 * v], m.positions[3 * v + 1],
                  -m.positions[3 * v + 2], m.uvs[2 * v], m.uvs[2 * v + 1], m.normals[3 * v], m.normals[3 * v + 1],
                  -m.normals[3 * v + 2]);
    s += line;
  }
  s += std::to_string(m.indices.size() / 3) + "\n";
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    s += std::to_string(m.indices[t]) + "," + std::to_string(m.indices[t + 2]) + "," + std::to_string(m.indices[t + 1]) +
         "\n";
  return s;
}

std::string F(double v) { return std::to_string(v); }
double Deg(double r) { return r * 180.0 / std::numbers::pi; }

std::string HandMesh() {
  return EngineBox("Hull", "", "0,0,0", "0,0,0", {-6, -2, -10}, {6, 2, 10}) +
         EngineBox("Arm", "hull", "6,1,-5", "0," + F(-kArmTurn) + ",0", {0, -1, -1}, {8, 1, 1}) +
         EngineBox("Tip", "arm", "8,0,0", "0,0," + F(kTipTurn), {0, -1, -1}, {4, 1, 1});  // scaled 2
}

std::string HandPostures() {
  const std::string hull = "0,0,0,0,0,0\n", tip = "8,0,0,0,0," + F(Deg(kTipTurn)) + "\n";
  return "FrameCount=2\n[1]\n" + hull + "6,1,-5,0," + F(Deg(-kArmTurn)) + ",0\n" + tip + "[2]\n" + hull + "6,1,-5," +
         F(Deg(-kSwing)) + ",0,0\n" + tip;
}

class MeshToolGlTest : public LitModelGlTest {
 protected:
  MeshToolGlTest() {
    eye = {25, 30, -50};
    at = {6, 0, 0};
    lightDirection = {0.3f, -0.6f, 0.7f};
  }
  std::unique_ptr<TObject3DComplex> Load(const std::string& mesh, const std::string& postures) {
    auto t = std::make_unique<TObject3DComplex>();
    EXPECT_TRUE(t->LoadMesh("$/" + mesh, device_)) << mesh;
    EXPECT_TRUE(t->LoadPostures(root.Path() + "/" + postures)) << postures;
    return t;
  }
  std::vector<uint8_t> Picture(TObject3DComplex& type, int posture) {
    CObject3DComplexStatus o;
    o.Create(&type);
    if (posture) o.SwitchPosture(posture, 0, 0);
    o.Update(Matrix::Identity(), Matrix::Identity());
    return Frame(o);
  }
};

TEST_F(MeshToolGlTest, AConvertedGltfDrawsLikeTheSameShapeByHand) {
  root.Write("ship.gltf", gltf_test::Write(ThreeNodes()));
  root.Write("hand.txt", HandMesh());
  root.Write("hand_postures.txt", HandPostures());
  const std::string cmd = BuiltProgram("orvane-mesh") + " '" + root.Path() + "/ship.gltf' '" + root.Path() +
                          "/ship.txt' '" + root.Path() + "/ship_postures.txt' > '" + root.Path() + "/out.txt' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << root.Read("out.txt");
  EXPECT_EQ(root.Read("out.txt"), root.Path() + "/ship.txt: 3 part(s), 2 posture(s)\n");

  auto converted = Load("ship.txt", "ship_postures.txt");
  auto hand = Load("hand.txt", "hand_postures.txt");
  ASSERT_EQ(converted->PartCount(), 3);
  EXPECT_EQ(converted->parts[2].name, "tip");
  EXPECT_EQ(converted->parts[2].parentIndex, 1);
  ASSERT_EQ(converted->PostureCount(), 2);
  for (int posture : {0, 1, 2}) {
    std::vector<uint8_t> a = Picture(*converted, posture), b = Picture(*hand, posture);
    ASSERT_EQ(a.size(), b.size());
    int covered = 0, differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
      if (b[i] || b[i + 1] || b[i + 2]) ++covered;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[i + c]) - int(b[i + c])) > 6) {
          ++differing;
          break;
        }
    }
    EXPECT_GT(covered, 10000) << "posture " << posture;  // the model fills part of the view
    EXPECT_LT(differing, covered / 200) << "posture " << posture;
  }
}

// The text with its first `from` replaced; fails the test when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(MeshTool, WhatTheFilesCannotHoldIsRefused) {
  TempRoot root;
  gltf_test::File skinned = ThreeNodes();
  skinned.meshes[1].skinned = true;
  gltf_test::File stretched = ThreeNodes();
  stretched.nodes[1].scale = {1, 2, 1};
  gltf_test::File big;
  big.nodes = {{"Big", -1, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, 0}};
  gltf_test::Mesh& m = big.meshes.emplace_back();
  for (unsigned i = 0; i < 65538; ++i) {  // a strip of distinct vertices
    m.positions.insert(m.positions.end(), {float(i % 300), float(i / 300), float(i % 7)});
    m.normals.insert(m.normals.end(), {0, 0, 1});
    m.uvs.insert(m.uvs.end(), {0, 0});
    if (i >= 2) m.indices.insert(m.indices.end(), {i - 2, i - 1, i});
  }
  struct Case {
    const char* name;
    std::string file;
    const char* says;
  } cases[] = {
      {"skinned", gltf_test::Write(skinned), "is skinned (1 bones)"},
      {"stretched", gltf_test::Write(stretched), "node 'Arm' is scaled differently along its axes"},
      {"too many vertices", gltf_test::Write(big), "node 'Big' has 65538 vertices; a part holds at most 65,536"},
      {"not a model", "{ this is not json", ""},
      {"infinite offset", Replaced(gltf_test::Write(ThreeNodes()), "\"translation\":[6,1,5]", "\"translation\":[1e39,1,5]"),
       "node 'Arm' has a place that is not a finite number"},
  };
  for (const Case& c : cases) {
    root.Write("m.gltf", c.file);
    mesh_tool::Model model;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_FALSE(mesh_tool::Convert(root.Path() + "/m.gltf", {}, model, error, notes)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// Malformed files: some the importer refuses, some it does not survive (it runs apart,
// so that is an error too). Each gives its reason, a failure exit code and no output.
TEST(MeshTool, MalformedFilesFailWithAReason) {
  TempRoot root;
  gltf_test::File one;
  one.meshes = {gltf_test::Box({0, 0, 0}, {1, 1, 1})};
  one.nodes = {{"Box", -1, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, 0}};
  const std::string box = gltf_test::Write(one);
  gltf_test::File wild = one;  // every index past the 24 vertices
  for (unsigned& i : wild.meshes[0].indices) i = 999;
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "m.gltf", "", "the file is empty"},
      {"truncated JSON", "m.gltf", box.substr(0, box.size() / 2), "No suitable reader found"},
      {"buffer view past its buffer", "m.gltf",
       Replaced(box, "\"byteOffset\":0,\"byteLength\":288", "\"byteOffset\":0,\"byteLength\":288000"),
       "Buffer view with offset/length (0/288000) is out of range"},
      {"accessor count huge", "m.gltf", Replaced(box, "\"count\":24,", "\"count\":4000000000,"),
       "GLTF: Accessor with offset/length (0/"},
      {"indices past the vertices", "m.gltf", gltf_test::Write(wild), "has no faces"},
      {"node its own child", "m.gltf", Replaced(box, "\"mesh\":0", "\"mesh\":0,\"children\":[0]"),
       "recursive reference"},
      // The importer's JSON reader recurses once per level and overflows the stack.
      {"deeply nested JSON", "m.gltf",
       "{\"asset\":{\"version\":\"2.0\"},\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
       "the importer failed on this file: it crashed (signal 11"},
      {"binary glTF header only", "m.glb", std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12), "No suitable reader"},
      {"OBJ index past the vertices", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99\n", "vertex index out of range"},
      {"OBJ index 0", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "Invalid face index"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(root.Path() + "/m.txt");
    root.Write(c.file, c.text);
    const std::string model = root.Path() + "/" + c.file;
    // The usual 8 MB stack, which the deeply nested file overflows in the importer.
    const std::string cmd = "ulimit -s 8192 2>/dev/null; " + BuiltProgram("orvane-mesh") + " '" + model + "' '" +
                            root.Path() + "/m.txt' > '" + root.Path() + "/out.txt' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
    const std::string out = root.Read("out.txt");
    EXPECT_EQ(out.rfind("orvane-mesh: " + model + ": ", 0), 0u) << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "/m.txt")) << c.name;
  }
  // A buffer that is no regular file (a FIFO nobody writes to) is refused, not waited for.
  ASSERT_EQ(::mkfifo((root.Path() + "/pipe.bin").c_str(), 0600), 0);
  std::string piped = box;
  const std::size_t uri = piped.find("\"uri\":\"") + 7;
  piped.replace(uri, piped.find('"', uri) - uri, "pipe.bin");
  root.Write("m.gltf", piped);
  // The reason m.gltf is refused for under these options.
  auto refusal = [&](const mesh_tool::ConvertOptions& options) {
    mesh_tool::Model model;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_FALSE(mesh_tool::Convert(root.Path() + "/m.gltf", options, model, error, notes));
    return error;
  };
  mesh_tool::ConvertOptions patient;
  patient.limits.seconds = 20;
  std::string refused = refusal(patient);
  EXPECT_NE(refused.find("pipe.bin"), std::string::npos) << refused;
  // The importer's memory limit holds: with 1 MB even a good model is refused for it.
  root.Write("m.gltf", box);
  mesh_tool::ConvertOptions tight;
  tight.limits.memoryMb = 1;
  refused = refusal(tight);
  EXPECT_EQ(refused.rfind("the importer failed on this file: it ", 0), 0u) << refused;
  EXPECT_NE(refused.find("memory"), std::string::npos) << refused;
  // A face the importer leaves out is not lost silently.
  wild = one;
  wild.meshes[0].indices[4] = 999;
  root.Write("m.gltf", gltf_test::Write(wild));
  mesh_tool::Model model;
  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(mesh_tool::Convert(root.Path() + "/m.gltf", {}, model, error, notes)) << error;
  EXPECT_EQ(model.parts[0].triangles.size(), 11u);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0], "the importer says: Some faces had out-of-range indices. Those faces were dropped.");
}

TEST(MeshTool, AnObjFileGivesOnePartAndTheRestPosture) {
  TempRoot root;
  root.Write("tri.obj", "o Plate\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
                        "f 1/1 2/2 4/4\nf 1/1 4/4 3/3\n");
  mesh_tool::Model model;
  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(mesh_tool::Convert(root.Path() + "/tri.obj", {}, model, error, notes)) << error;
  ASSERT_EQ(model.parts.size(), 1u);
  EXPECT_EQ(model.parts[0].name, "Plate");
  EXPECT_EQ(model.parts[0].parent, "");
  EXPECT_EQ(model.parts[0].vertices.size(), 4u);
  EXPECT_EQ(model.parts[0].triangles.size(), 2u);
  ASSERT_EQ(model.postures.size(), 1u);
  // Texture v runs downwards in the engine: the OBJ's v = 0 corner is at v = 1.
  for (const auto& v : model.parts[0].vertices) EXPECT_FLOAT_EQ(v.v, 1.0f - v.y) << v.x << "," << v.y;
  // Mirrored into the left-handed engine: the normal of a plate facing +z points to -z.
  for (const auto& v : model.parts[0].vertices) EXPECT_FLOAT_EQ(v.nz, -1.0f);
}

}  // namespace
