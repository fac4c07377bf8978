/*
 * Writes a glTF 2.0 document as one JSON string, with all binary data embedded as a base64 data
 * URI in a single buffer. Write passes each mesh's positions, normals, uvs and indices, then any
 * skin data and animation keys, through Builder, which appends the bytes and one bufferView and
 * one accessor per call, so an accessor's index always equals its view's. Meshes, nodes and
 * animation samplers refer to those indices, and the final string joins the parts. Box and
 * AxisAngle make geometry and rotations to feed in.
 */
#include "gltf_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gltf_test {

namespace {

// Standard base64: each full group of three bytes becomes four characters of six bits each, and a
// trailing one or two bytes are padded with '='. For example, the single byte 77 gives v = 77 <<
// 16, so the characters are k[19] 'T', k[16] 'Q', then "==".
std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t v = std::uint8_t(bytes[i]) << 16 | std::uint8_t(bytes[i + 1]) << 8 | std::uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  // rest can only be 1 or 2 here, because the loop above stops once fewer than three bytes are
  // left.
  if (std::size_t rest = bytes.size() - i) {
    std::uint32_t v = std::uint8_t(bytes[i]) << 16 | (rest > 1 ? std::uint8_t(bytes[i + 1]) << 8 : 0);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += rest > 1 ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Num(float v) {
  char b[32];
  // Nine significant digits are enough to read back the same float.
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

template <typename T>
std::string Array(const T& values) {
  std::string s = "[";
  for (std::size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + Num(static_cast<float>(values[i]));
  return s + "]";
}

// The buffer, its views and accessors, built together.
struct Builder {
  std::string data, views, accessors;
  int count = 0;
  // Pads the data to a multiple of four before each view, which suits the 2- and 4-byte components
  // written here; for example, 6 bytes of uint16 joints are followed by 2 zero bytes. It returns
  // the new index, shared by the view and the accessor.
  int Add(const void* bytes, std::size_t size, std::size_t elements, const char* type, int component,
          const std::string& minmax = "") {
    while (data.size() % 4) data.push_back('\0');
    if (count) views += ",", accessors += ",";
    views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(data.size()) + ",\"byteLength\":" + std::to_string(size) + "}";
    accessors += "{\"bufferView\":" + std::to_string(count) + ",\"componentType\":" + std::to_string(component) +
                 ",\"count\":" + std::to_string(elements) + ",\"type\":\"" + type + "\"" + minmax + "}";
    data.append(static_cast<const char*>(bytes), size);
    return count++;
  }
  // The accessor count is v.size() / per. With bounds, it writes the per-component min and max
  // that glTF requires for POSITION and animation input accessors; for example, {0,1,2, 3,-1,5}
  // with per 3 gives min [0,-1,2] and max [3,1,5].
  int Floats(const std::vector<float>& v, int per, const char* type, bool bounds = false) {
    std::string mm;
    if (bounds) {
      std::vector<float> lo(per, 1e30f), hi(per, -1e30f);
      for (std::size_t i = 0; i < v.size(); ++i) {
        lo[i % per] = std::fmin(lo[i % per], v[i]);
        hi[i % per] = std::fmax(hi[i % per], v[i]);
      }
      mm = ",\"min\":" + Array(lo) + ",\"max\":" + Array(hi);
    }
    // 5126 is the glTF component type for 32-bit float, and each float takes 4 bytes.
    return Add(v.data(), v.size() * 4, v.size() / per, type, 5126, mm);
  }
};

}  // namespace

// Each of the six faces gets its own four corners, normal and uvs, so a box has 24 vertices and 36
// indices. For each axis, the next two axes a and b span the face; for x, they are y and z.
Mesh Box(Vec3 lo, Vec3 hi) {
  Mesh m;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      Vec3 n{0, 0, 0};
      n[axis] = side ? 1.0f : -1.0f;
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Positions hold three floats per vertex, so this is the index of the face's first corner.
      unsigned base = static_cast<unsigned>(m.positions.size() / 3);
      for (const auto& c : uv) {
        Vec3 p;
        p[axis] = side ? hi[axis] : lo[axis];
        p[a] = c[0] ? hi[a] : lo[a];
        p[b] = c[1] ? hi[b] : lo[b];
        m.positions.insert(m.positions.end(), p.begin(), p.end());
        m.normals.insert(m.normals.end(), n.begin(), n.end());
        m.uvs.insert(m.uvs.end(), {c[0], c[1]});
      }
      // (a, b) is a right-handed pair with the axis, so corners 0-1-2 turn counter-clockwise
      // about +axis: keep that order for the + side, reverse it for the - side.
      if (side) m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  return m;
}

// Returns x, y, z, w with the half angle. It is a unit quaternion only when axis has length one;
// for example, pi about (0,0,1) gives about (0,0,1,0).
Quat AxisAngle(Vec3 axis, float angle) {
  float s = std::sin(angle / 2);
  return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)};
}

std::string Write(const File& f) {
  Builder b;
  std::string meshes, skins;
  int inverseBind = -1;
  for (std::size_t i = 0; i < f.meshes.size(); ++i) {
    const Mesh& m = f.meshes[i];
    int pos = b.Floats(m.positions, 3, "VEC3", true);
    int nor = b.Floats(m.normals, 3, "VEC3");
    int tex = b.Floats(m.uvs, 2, "VEC2");
    // Indices are written as 32-bit unsigned integers (5125), 4 bytes each.
    int idx = b.Add(m.indices.data(), m.indices.size() * 4, m.indices.size(), "SCALAR", 5125);
    std::string attributes = "\"POSITION\":" + std::to_string(pos) + ",\"NORMAL\":" + std::to_string(nor) +
                             ",\"TEXCOORD_0\":" + std::to_string(tex);
    // Every vertex is bound to joint 0 with weight 1, and one identity inverse bind matrix is
    // added.
    if (m.skinned) {
      const std::size_t n = m.positions.size() / 3;
      std::vector<std::uint16_t> joints(n * 4, 0);
      std::vector<float> weights(n * 4, 0.0f);
      for (std::size_t v = 0; v < n; ++v) weights[v * 4] = 1.0f;
      int j = b.Add(joints.data(), joints.size() * 2, n, "VEC4", 5123);
      int w = b.Floats(weights, 4, "VEC4");
      attributes += ",\"JOINTS_0\":" + std::to_string(j) + ",\"WEIGHTS_0\":" + std::to_string(w);
      std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      inverseBind = b.Floats(identity, 16, "MAT4");
    }
    meshes += std::string(i ? "," : "") + "{\"primitives\":[{\"attributes\":{" + attributes +
              "},\"indices\":" + std::to_string(idx) + "}]}";
  }
  std::string nodes, roots;
  for (std::size_t i = 0; i < f.nodes.size(); ++i) {
    const Node& n = f.nodes[i];
    std::string children;
    // Children are found by scanning every node for a parent equal to i. Nodes with a negative
    // parent become the roots of scene 0.
    for (std::size_t c = 0; c < f.nodes.size(); ++c)
      if (f.nodes[c].parent == static_cast<int>(i)) children += (children.empty() ? "" : ",") + std::to_string(c);
    if (n.parent < 0) roots += (roots.empty() ? "" : ",") + std::to_string(i);
    nodes += std::string(i ? "," : "") + "{\"name\":\"" + n.name + "\",\"translation\":" + Array(n.translation) +
             ",\"rotation\":" + Array(n.rotation) + ",\"scale\":" + Array(n.scale);
    if (n.mesh >= 0) {
      nodes += ",\"mesh\":" + std::to_string(n.mesh);
      if (f.meshes[n.mesh].skinned) {
        nodes += ",\"skin\":0";
        // The skin's only joint is this node itself.
        skins = "\"skins\":[{\"inverseBindMatrices\":" + std::to_string(inverseBind) + ",\"joints\":[" +
                std::to_string(i) + "]}],";
      }
    }
    if (!children.empty()) nodes += ",\"children\":[" + children + "]";
    nodes += "}";
  }
  std::string animation;
  if (!f.animation.empty()) {
    std::string samplers, channels;
    // Each RotationKeys gets one sampler and one channel at the same index c, and the channel
    // targets the rotation of its node.
    for (std::size_t c = 0; c < f.animation.size(); ++c) {
      const RotationKeys& k = f.animation[c];
      std::vector<float> q;
      for (const Quat& v : k.values) q.insert(q.end(), v.begin(), v.end());
      int in = b.Floats(k.times, 1, "SCALAR", true);
      int out = b.Floats(q, 4, "VEC4");
      samplers += std::string(c ? "," : "") + "{\"input\":" + std::to_string(in) + ",\"output\":" + std::to_string(out) +
                  ",\"interpolation\":\"LINEAR\"}";
      channels += std::string(c ? "," : "") + "{\"sampler\":" + std::to_string(c) + ",\"target\":{\"node\":" +
                  std::to_string(k.node) + ",\"path\":\"rotation\"}}";
    }
    animation = "\"animations\":[{\"samplers\":[" + samplers + "],\"channels\":[" + channels + "]}],";
  }
  // The skins and animation parts carry their own trailing comma, so either can be empty.
  // byteLength is the data size, including the padding between views.
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + roots + "]}],\"nodes\":[" + nodes +
         "],\"meshes\":[" + meshes + "]," + skins + animation + "\"buffers\":[{\"byteLength\":" +
         std::to_string(b.data.size()) + ",\"uri\":\"data:application/octet-stream;base64," + Base64(b.data) +
         "\"}],\"bufferViews\":[" + b.views + "],\"accessors\":[" + b.accessors + "]}\n";
}

}  // namespace gltf_test
