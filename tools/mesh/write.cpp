#include <cmath>
#include <cstdio>

#include "model.h"

namespace mesh_tool {

namespace {

std::string Num(double v) {
  if (std::fabs(v) < 5e-8) return "0";  // no "-0" or "1e-17" noise
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string List(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) {
    if (!s.empty()) s += ',';
    s += Num(v);
  }
  return s;
}

// The model's path for the first comment line: a line of the engine's data files is at
// most 511 bytes, and a longer one would end the file there.
std::string Source(const std::string& path) {
  constexpr std::size_t kLongest = 400;
  std::string s = path.size() <= kLongest ? path : path.substr(path.find_last_of('/') + 1).substr(0, kLongest);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return s;
}

}  // namespace

std::array<double, 3> EngineAngles(const double m[3][3]) {
  // m = X(a) Y(b) Z(c): m[0][2] = sin b, m[1][2] = -sin a cos b, m[2][2] = cos a cos b,
  // m[0][1] = -cos b sin c, m[0][0] = cos b cos c.
  const double sb = std::fmax(-1.0, std::fmin(1.0, m[0][2]));
  const double b = std::asin(sb);
  if (std::fabs(sb) < 1.0 - 1e-9) return {std::atan2(-m[1][2], m[2][2]), b, std::atan2(-m[0][1], m[0][0])};
  // Looking straight along y: only a + c (or a - c) is fixed; put it all in a.
  return {std::atan2(m[2][1], m[1][1]), b, 0.0};
}

std::string MeshText(const Model& model, const std::string& source) {
  std::string s = "// Written by orvane-mesh from " + Source(source) + ".\n";
  for (const Part& p : model.parts) {
    s += "[" + p.name + "]\n";
    s += "parent=" + p.parent + "\n";
    s += "offset=" + List({p.offset[0], p.offset[1], p.offset[2]}) + "\n";
    s += "rotation=" + List({p.rotation[0], p.rotation[1], p.rotation[2]}) + "\n";
    s += std::to_string(p.vertices.size()) + "\n";
    for (const Vertex& v : p.vertices) s += List({v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz}) + "\n";
    s += std::to_string(p.triangles.size()) + "\n";
    for (const auto& t : p.triangles)
      s += std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + "\n";
  }
  return s;
}

std::string PostureText(const Model& model, const std::string& source) {
  std::string s = "// Written by orvane-mesh from " + Source(source) + ": one line per part, x,y,z and degrees.\n";
  s += "FrameCount=" + std::to_string(model.postures.size()) + "\n";
  for (std::size_t i = 0; i < model.postures.size(); ++i) {
    s.append("[").append(std::to_string(i + 1)).append("]\n");  // not "[" + ...: GCC 12 -Wrestrict
    for (const Pose& p : model.postures[i]) s += List({p[0], p[1], p[2], p[3], p[4], p[5]}) + "\n";
  }
  return s;
}

}  // namespace mesh_tool
