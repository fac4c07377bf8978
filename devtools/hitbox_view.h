// The hitbox view: every collision shape as its three great circles (x-y, x-z, y-z) in
// the scene camera's view, over the finished frame.
#pragma once
#include <span>
#include <vector>

#include "devtools/overlay_model.h"
#include "platform/gfx/device.h"

class CCamera;

namespace devtools {

// ARGB of a shape kind: side-1 units green, side-2 units red, side-1 weapons cyan,
// side-2 weapons amber, damage fields magenta.
std::uint32_t ShapeColor(ShapeKind kind);
// Appends the line list of the shapes' circles to lines.
void ShapeLines(std::span<const Shape> shapes, std::vector<gfx::VertexPC>& lines);
void DrawShapes(gfx::Device& d, const CCamera& camera, std::span<const Shape> shapes,
                std::vector<gfx::VertexPC>& scratch);

}  // namespace devtools
