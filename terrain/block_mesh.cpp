#include "terrain/block_mesh.h"

#include <cmath>
#include <limits>

#include "terrain/height_grid.h"

int TileSetParams::Resolution() const {
  if (splitPerSet <= 0 || meshDimension <= 0) return 0;
  const long long d = static_cast<long long>(splitPerSet) * meshDimension;
  return d > std::numeric_limits<int>::max() ? 0 : static_cast<int>(d);
}

float TileSetParams::BoundingRadius() const {
  return std::sqrt(sizeX * sizeX + sizeY * sizeY + sizeZ * sizeZ);
}

namespace {

// v normalised; a vector of no length (flat tile of no size) points straight up.
void SetNormal(gfx::VertexPNT& v, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    v.nx = 0, v.ny = 1, v.nz = 0;
    return;
  }
  v.nx = x / length, v.ny = y / length, v.nz = z / length;
}

void Positions(const HeightGrid& grid, const TileSetParams& p, int d, std::vector<gfx::VertexPNT>& out) {
  const int n = d + 1;
  out.resize(std::size_t(n) * n);
  const long long span = grid.width - 1;
  for (int i = 0; i < n; ++i) {
    const float s = float(i) / float(d);
    // Both grid indices scale by the width: height images are square.
    const int row = int(span * i / d);
    for (int j = 0; j < n; ++j) {
      const float t = float(j) / float(d);
      gfx::VertexPNT& v = out[std::size_t(i) * n + j];
      v.x = (t - 0.5f) * p.sizeX;
      v.z = (s - 0.5f) * p.sizeZ;
      v.y = grid.At(int(span * j / d), row) * p.sizeY;
      v.u = t;
      v.v = s;
    }
  }
}

// Corners point up; the rest of the first and last rows tilt only along x, the rest of
// the first and last columns only along z; inside, the cross product of the two central
// differences gives a smooth upward normal.
void Normals(int d, std::vector<gfx::VertexPNT>& vs) {
  const int n = d + 1;
  auto at = [&](int i, int j) -> const gfx::VertexPNT& { return vs[std::size_t(i) * n + j]; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      gfx::VertexPNT& v = vs[std::size_t(i) * n + j];
      const bool edgeRow = i == 0 || i == d, edgeColumn = j == 0 || j == d;
      if (edgeRow && edgeColumn) {
        v.nx = 0, v.ny = 1, v.nz = 0;
      } else if (edgeRow) {
        const auto &lf = at(i, j - 1), &r = at(i, j + 1);
        SetNormal(v, -(r.y - lf.y), r.x - lf.x, 0);
      } else if (edgeColumn) {
        const auto &p = at(i - 1, j), &nx = at(i + 1, j);
        SetNormal(v, 0, nx.z - p.z, -(nx.y - p.y));
      } else {
        const auto &lf = at(i, j - 1), &r = at(i, j + 1), &p = at(i - 1, j), &nx = at(i + 1, j);
        const float dx = r.x - lf.x, hx = r.y - lf.y, dz = nx.z - p.z, hz = nx.y - p.y;
        SetNormal(v, -hx * dz, dx * dz, -hz * dx);
      }
    }
  }
}

void Indices(int d, std::vector<std::uint16_t>& out) {
  out.clear();
  out.reserve(std::size_t(d) * d * 6);
  const int n = d + 1;
  for (int r = 0; r < d; ++r) {
    for (int c = 0; c < d; ++c) {
      const auto a = std::uint16_t(r * n + c), b = std::uint16_t((r + 1) * n + c);
      for (std::uint16_t i : {a, b, std::uint16_t(a + 1), std::uint16_t(a + 1), b, std::uint16_t(b + 1)})
        out.push_back(i);
    }
  }
}

}  // namespace

MeshResult BuildBlockMesh(const HeightGrid& grid, const TileSetParams& params, BlockMesh& out) {
  out = BlockMesh{};
  if (grid.Empty() || grid.width < 2 || grid.height < grid.width) return MeshResult::NoGrid;
  const int d = params.Resolution();
  if (d <= 0) return MeshResult::BadResolution;
  if (d > kMaxMeshResolution) return MeshResult::TooManyVertices;
  Positions(grid, params, d, out.vertices);
  Normals(d, out.vertices);
  Indices(d, out.indices);
  return MeshResult::Built;
}
