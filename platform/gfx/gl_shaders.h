// GLSL of the fixed-function pipeline: per-vertex lighting with the classic equations
// (in view space, local viewer), texture stage 0, specular add, alpha test, table fog.
#pragma once

namespace gfx::glsl {

extern const char* const kFixedVertex;
extern const char* const kFixedPixel;
// Put in front of user program sources: version line and the clip helper
// "vec4 orvClip(vec4 p)" that takes a position in the row-vector, depth 0..1 convention
// to the target's clip space.
extern const char* const kUserVertexPrelude;
extern const char* const kUserPixelPrelude;

}  // namespace gfx::glsl
