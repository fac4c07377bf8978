// orvane-mesh's picture of a model: the engine's parts (parents first), their vertices
// and triangles, and the postures, with nothing of the importer in it. convert.cpp fills
// it from a glTF or OBJ file; write.cpp turns it into the engine's mesh and posture text.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mesh_tool {

struct Vertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0, nx = 0, ny = 0, nz = 0;
};

struct Part {
  std::string name, parent;          // parent "" for a root
  std::array<double, 3> offset{};    // relative to the parent
  std::array<double, 3> rotation{};  // radians about x, y, z
  std::vector<Vertex> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;  // clockwise seen from the front
};

// One part's place in a posture: position, then degrees about x, y, z.
using Pose = std::array<double, 6>;

struct Model {
  std::vector<Part> parts;
  std::vector<std::vector<Pose>> postures;  // each one pose per part, in part order
};

// The most vertices a part can hold: its triangles index them with 16 bits.
inline constexpr std::size_t kMaxPartVertices = 65536;
inline constexpr std::size_t kMaxPostures = 65536;

// The angles (radians) about x, y and z whose rotation in the engine's order (about z
// first, then y, then x, about fixed axes) is the 3 x 3 matrix m, written for column
// vectors (m[row][col], v' = m v), as the rotation of a left-handed model.
std::array<double, 3> EngineAngles(const double m[3][3]);

// The engine's mesh file and posture file.
std::string MeshText(const Model& model, const std::string& source);
std::string PostureText(const Model& model, const std::string& source);

}  // namespace mesh_tool
