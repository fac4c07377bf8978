// Drawing an instance with its type's render settings: fixed-function or through the
// type's shader program, then the states put back.
#include "model/object_instance.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"

namespace {
const CCamera* g_camera = nullptr;
const LightManager* g_lights = nullptr;
}  // namespace

namespace model {
void BindScene(const CCamera* camera, const LightManager* lights) {
  g_camera = camera;
  g_lights = lights;
}
}  // namespace model

void CObject3DComplexStatus::Draw() const {
  Renderer* r = g_pD3DRenderer;
  gfx::Device* d = r ? r->Device() : nullptr;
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
    if (g_camera) sp.SetViewAndLight(*g_camera, g_lights ? g_lights->Light0() : kNoLight);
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
  if (!t.depthTest) d->SetDepthTest(true);
}
