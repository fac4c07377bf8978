/*
 * Sets stencil, depth and material state for one shadow pass in the constructor, draws each
 * caster's visible parts flattened onto the ground under its first part, and restores depth and
 * stencil in the destructor. The object must therefore be scoped around the shadow draws.
 */
#include "scenefx/shadow_pass.h"

#include "math/plane.h"
#include "render/camera.h"
#include "scenefx/shadow.h"
#include "terrain/height_terrain.h"

Matrix ShadowOntoGround(const Vector4& light, float h) {
  // The plane through (x, h, z) with the normal pointing down.
  return Matrix::Shadow(light, Plane{0, -1, 0, h});
}

PlanarShadowPass::PlanarShadowPass(gfx::Device& device, const CCamera& camera, const CHeightTerrain& terrain,
                       const CShadowState& state)
    : device_(device), camera_(camera), terrain_(terrain), state_(state) {
  gfx::StencilState s;
  s.enable = true;
  s.func = gfx::Compare::Equal;
  s.ref = 0;
  s.readMask = s.writeMask = 0xFF;
  s.fail = s.depthFail = gfx::StencilOp::Keep;
  // Equal to 0, then increment: the first shadow over a pixel lifts it to 1, so later overlapping
  // shadows fail the test and do not darken it again.
  s.pass = gfx::StencilOp::Incr;
  device_.SetStencil(s);
  device_.SetDepthTest(false);
  device_.SetMaterial(state_.material);
}

PlanarShadowPass::~PlanarShadowPass() {
  device_.SetDepthTest(true);
  device_.SetStencil(gfx::StencilState{});
}

void PlanarShadowPass::Draw(const ShadowCaster& object) {
  if (object.PartCount() <= 0) return;
  const Matrix& first = object.PartWorld(0);
  const Vector3 p = first.TranslationPart();
  const Matrix s = ShadowOntoGround(state_.light, terrain_.GetHeightAtPoint(p.x, p.z));
  // The whole object is culled by where its first part's origin lands on the plane.
  if (!camera_.PointInFrustum((first * s).TranslationPart())) return;
  for (int i = 0; i < object.PartCount(); ++i) {
    if (!object.PartVisible(i)) continue;
    device_.SetWorld(object.PartWorld(i) * s);
    object.DrawPartMesh(device_, i);
  }
}
