// Drawing an instance with its type's render settings: fixed-function or through the
// type's shader program, then the states put back.
#include "model/object_instance.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"

namespace {
// The camera and lights shader drawing reads; Bind copies the whole Binding, so a later call
// replaces both pointers at once.
model::Binding g_bound;
}  // namespace

namespace model {
void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }
}  // namespace model

void CObject3DComplexStatus::Draw() const {
  Renderer* r = g_pD3DRenderer;
  gfx::Device* d = r ? r->Device() : nullptr;
  // Without a renderer, device or bound type nothing is drawn and no render state is touched.
  if (!d || !type) return;
  TObject3DComplex& t = *type;
  d->SetDepthTest(t.depthTest != 0);
  r->SetBlendMode(t.renderMode);
  if (t.noCulling) d->SetCull(gfx::Cull::None);
  if (!t.usesShaders) {
    d->SetTexture(0, t.texture ? t.texture->texture : gfx::Texture{});
    for (int i = 0; i < PartCount(); ++i) {
      const CPartState& s = parts[i];
      if (!s.visible) continue;
      d->SetMaterial(s.material);
      d->SetWorld(s.world);
      DrawPart(*d, t.parts[i]);
    }
  } else if (t.shader.Loaded()) {
    CShaderProgram& sp = t.shader;
    sp.Apply();
    sp.SetUserValues(shaderConstants);
    static const LightRecord kNoLight;
    // Without a bound camera no view or light constants are set; without bound lights a default
    // LightRecord stands in for light 0.
    if (g_bound.camera) sp.SetViewAndLight(*g_bound.camera, g_bound.lights ? g_bound.lights->Light0() : kNoLight);
    for (int i = 0; i < PartCount(); ++i) {
      const CPartState& s = parts[i];
      if (!s.visible) continue;
      sp.SetPartConstants(s.world, s.material);
      d->SetWorld(s.world);
      DrawPart(*d, t.parts[i]);
    }
    sp.Unset();
  }
  r->RestoreBlendMode(t.renderMode);
  if (t.noCulling) d->SetCull(gfx::Cull::CCW);
  // Depth testing is turned back on here, whatever it was before this draw.
  if (!t.depthTest) d->SetDepthTest(true);
}
