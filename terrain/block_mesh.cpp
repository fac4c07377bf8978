/*
 * Builds a terrain block's full-resolution mesh from a height grid, then coarser index sets over
 * the same vertices. BuildBlockMesh validates the grid and resolution, then fills positions, then
 * normals computed from those positions, then indices. BuildBlockLevels reads the finished
 * vertices. For each level, a LevelBuilder lays coarse interior quads plus two edge strips
 * stitched to the full first and last rows, and measures each triangle's height error as it is
 * added.
 */
#include "terrain/block_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/height_grid.h"

int TileSetParams::Resolution() const {
  if (splitPerSet <= 0 || meshDimension <= 0) return 0;
  const long long d = static_cast<long long>(splitPerSet) * meshDimension;
  // The product is computed in 64 bits, so one that overflows gives 0; e.g. S = 4 and M = 8 give D
  // = 32.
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
  // Vertex 0..D maps onto grid index 0..width-1 by truncation; e.g. width 5 and D 8 put vertex 3
  // on index 4*3/8 = 1.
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
        // This is the cross product of the z difference (0, hz, dz) and the x difference (dx, hx,
        // 0). Its y is dx*dz, which points up when both sizes are positive.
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
      // Each quad splits into (a, b, a+1) and (a+1, b, b+1), with a the top-left vertex and b the
      // one below it. At D = 255 the largest index is 65535, which still fits.
      const auto a = std::uint16_t(r * n + c), b = std::uint16_t((r + 1) * n + c);
      for (std::uint16_t i : {a, b, std::uint16_t(a + 1), std::uint16_t(a + 1), b, std::uint16_t(b + 1)})
        out.push_back(i);
    }
  }
}

}  // namespace

MeshResult BuildBlockMesh(const HeightGrid& grid, const TileSetParams& params, BlockMesh& out) {
  out = BlockMesh{};
  // Rows are also indexed through the width, so a grid with fewer rows than columns is refused.
  if (grid.Empty() || grid.width < 2 || grid.height < grid.width) return MeshResult::NoGrid;
  const int d = params.Resolution();
  if (d <= 0) return MeshResult::BadResolution;
  if (d > kMaxMeshResolution) return MeshResult::TooManyVertices;
  Positions(grid, params, d, out.vertices);
  Normals(d, out.vertices);
  Indices(d, out.indices);
  return MeshResult::Built;
}

namespace {

struct GridPoint {
  int i, j;  // row (along z), column (along x)
};

// Twice the signed area in (column, row) coordinates; the full mesh's triangles are negative.
long long Orientation(GridPoint p, GridPoint q, GridPoint r) {
  // E.g. p (0,0), q (1,0), r (0,1) as (i, j) give 0*1 - 1*1 = -1, the full mesh's a, b, a+1 order.
  return static_cast<long long>(q.j - p.j) * (r.i - p.i) - static_cast<long long>(q.i - p.i) * (r.j - p.j);
}

struct LevelBuilder {
  const BlockMesh& mesh;
  int d;
  BlockLevel level;

  void Add(GridPoint p, GridPoint q, GridPoint r) {
    // The swap makes every added triangle negative like the full mesh's, whatever order the caller
    // passes.
    if (Orientation(p, q, r) > 0) std::swap(q, r);
    for (GridPoint g : {p, q, r}) level.indices.push_back(static_cast<std::uint16_t>(g.i * (d + 1) + g.j));
    Measure(p, q, r);
  }
  float Height(GridPoint g) const { return mesh.vertices[std::size_t(g.i) * (d + 1) + g.j].y; }
  // The height difference at every full-mesh vertex the triangle covers.
  void Measure(GridPoint p, GridPoint q, GridPoint r) {
    const double area = double(Orientation(p, q, r));
    if (area == 0) return;
    for (int i = std::min({p.i, q.i, r.i}); i <= std::max({p.i, q.i, r.i}); ++i) {
      for (int j = std::min({p.j, q.j, r.j}); j <= std::max({p.j, q.j, r.j}); ++j) {
        const GridPoint g{i, j};
        const double wp = Orientation(g, q, r) / area, wq = Orientation(p, g, r) / area,
                     wr = Orientation(p, q, g) / area;
        if (wp < -1e-9 || wq < -1e-9 || wr < -1e-9) continue;
        const double h = wp * Height(p) + wq * Height(q) + wr * Height(r);
        level.error = std::max(level.error, float(std::fabs(h - Height(g))));
      }
    }
  }
  // The strip between the full-resolution row `fine` and the coarse row `coarse`.
  void EdgeStrip(int fine, int coarse, int s) {
    for (int c = 0; c < d; c += s) {
      const GridPoint t0{coarse, c}, t1{coarse, c + s};
      // This is a fan. The left coarse vertex covers the first half of the fine segments, one
      // triangle bridges to the right coarse vertex at the midpoint, and the right vertex covers
      // the rest; e.g. s = 4 gives 2 + 1 + 2 = 5 triangles per coarse step.
      for (int k = 0; k < s / 2; ++k) Add(t0, {fine, c + k}, {fine, c + k + 1});
      Add(t0, {fine, c + s / 2}, t1);
      for (int k = s / 2; k < s; ++k) Add(t1, {fine, c + k}, {fine, c + k + 1});
    }
  }
};

}  // namespace

std::vector<BlockLevel> BuildBlockLevels(const BlockMesh& mesh, int d) {
  std::vector<BlockLevel> levels;
  if (d <= 0 || mesh.vertices.size() != std::size_t(d + 1) * (d + 1)) return levels;
  // The loop stops at the first s that does not divide D or would leave fewer than two coarse
  // steps; e.g. D = 32 gives s = 2, 4, 8, 16, while D = 12 gives s = 2, 4 only.
  for (int l = 1, s = 2; l <= kMaxBlockLevels && d % s == 0 && d / s >= 2; ++l, s *= 2) {
    LevelBuilder b{mesh, d, {}};
    b.EdgeStrip(0, s, s);
    for (int r = s; r < d - s; r += s)
      for (int c = 0; c < d; c += s) {
        const GridPoint a{r, c}, bb{r + s, c}, a1{r, c + s}, b1{r + s, c + s};
        b.Add(a, bb, a1);
        b.Add(a1, bb, b1);
      }
    b.EdgeStrip(d, d - s, s);
    levels.push_back(std::move(b.level));
  }
  return levels;
}
