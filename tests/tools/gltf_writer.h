// Writes small glTF 2.0 files for the orvane-mesh tests: nodes with box meshes, their
// places, and one animation of rotation keys, the buffer embedded as a data URI.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace gltf_test {

using Vec3 = std::array<float, 3>;
using Quat = std::array<float, 4>;  // x, y, z, w

struct Mesh {
  std::vector<float> positions, normals, uvs;  // 3, 3 and 2 floats per vertex
  std::vector<unsigned> indices;               // counter-clockwise seen from the front
  bool skinned = false;                        // adds a skin over the node (joint 0)
};

struct Node {
  std::string name;
  int parent = -1;  // nodes come parents first
  Vec3 translation{0, 0, 0};
  Quat rotation{0, 0, 0, 1};
  Vec3 scale{1, 1, 1};
  int mesh = -1;
};

struct RotationKeys {
  int node = 0;
  std::vector<float> times;
  std::vector<Quat> values;
};

struct File {
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;
  std::vector<RotationKeys> animation;  // channels of one animation; empty: none
};

// A box from lo to hi, four vertices a face with the face's normal.
Mesh Box(Vec3 lo, Vec3 hi);
// The rotation of angle radians about a unit axis.
Quat AxisAngle(Vec3 axis, float angle);
std::string Write(const File& f);

}  // namespace gltf_test
