/*
 * Draws shapes as wireframe spheres. For each shape with a positive, finite radius, ShapeLines
 * adds three circles of kSegments segments each, in the XY, XZ and YZ planes through the shape's
 * centre, all in the colour ShapeColor gives. DrawShapes fills the caller's scratch vector, sets
 * the overlay states and the camera's view and projection, and draws everything as a single line
 * list.
 */
#include "devtools/hitbox_view.h"

#include <array>
#include <cmath>
#include <numbers>

#include "devtools/device_states.h"
#include "render/camera.h"

namespace devtools {
namespace {
constexpr int kSegments = 24;
}

std::uint32_t ShapeColor(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Unit1: return 0xFF40FF40u;
    case ShapeKind::Unit2: return 0xFFFF4040u;
    case ShapeKind::Weapon1: return 0xFF40E0FFu;
    case ShapeKind::Weapon2: return 0xFFFFC040u;
    case ShapeKind::DamageField: return 0xFFFF40FFu;
  }
  // Reached only for a kind value outside the listed cases.
  return 0xFFFFFFFFu;
}

void ShapeLines(std::span<const Shape> shapes, std::vector<gfx::VertexPC>& lines) {
  // One unit circle, shared by every shape and plane.
  static const auto circle = [] {
    // kSegments + 1 points, so the last segment ends at angle 2π, back at the first point.
    std::array<float, 2 * (kSegments + 1)> c{};
    for (int i = 0; i <= kSegments; ++i) {
      const double a = 2.0 * std::numbers::pi * i / kSegments;
      c[2 * i] = static_cast<float>(std::cos(a));
      c[2 * i + 1] = static_cast<float>(std::sin(a));
    }
    return c;
  }();
  for (const Shape& s : shapes) {
    // !(radius > 0) also rejects NaN.
    if (!(s.radius > 0) || !std::isfinite(s.radius)) continue;
    const std::uint32_t argb = ShapeColor(s.kind);
    const Vector3& o = s.centre;
    for (int plane = 0; plane < 3; ++plane) {
      auto point = [&](int i) {
        const float u = circle[2 * i] * s.radius, v = circle[2 * i + 1] * s.radius;
        switch (plane) {
          case 0: return gfx::VertexPC{o.x + u, o.y + v, o.z, argb};
          case 1: return gfx::VertexPC{o.x + u, o.y, o.z + v, argb};
          default: return gfx::VertexPC{o.x, o.y + u, o.z + v, argb};
        }
      };
      for (int i = 0; i < kSegments; ++i) {
        lines.push_back(point(i));
        // Two vertices per segment: each shape adds 3 × 24 × 2 = 144 vertices.
        lines.push_back(point(i + 1));
      }
    }
  }
}

void DrawShapes(gfx::Device& d, const CCamera& camera, std::span<const Shape> shapes,
                std::vector<gfx::VertexPC>& scratch) {
  // Clearing keeps the vector's capacity, so reuse from call to call need not reallocate.
  scratch.clear();
  ShapeLines(shapes, scratch);
  if (scratch.empty()) return;
  SetOverlayStates(d);
  d.SetTexture(0, {});
  // The vertices are already in world coordinates, so the world transform is the identity.
  d.SetWorld(Matrix::Identity());
  d.SetView(camera.view);
  d.SetProjection(camera.projection);
  d.DrawUser(gfx::Primitive::LineList, gfx::Layout::PC, scratch.data(), static_cast<int>(scratch.size()), {});
}

}  // namespace devtools
