/*
 * KeptStates records the device's transforms when it is constructed. When the device is a
 * gfx::DeviceBase, it also records the render state. Its destructor writes all of these back.
 * SetOverlayStates sets the overlay's drawing states, so a KeptStates has to exist before that
 * call to record the game's states.
 */
#include "devtools/device_states.h"

namespace devtools {

KeptStates::KeptStates(gfx::Device& d)
    : d_(d), base_(dynamic_cast<const gfx::DeviceBase*>(&d)), world_(d.World()), view_(d.View()),
      projection_(d.Projection()) {
  if (base_) states_ = base_->State();
}

KeptStates::~KeptStates() {
  // Scissor and texture stage 0 are reset to off and empty rather than restored.
  d_.SetScissor(false, 0, 0, 0, 0);
  d_.SetTexture(0, {});
  d_.SetWorld(world_);
  d_.SetView(view_);
  d_.SetProjection(projection_);
  // A device that is not a DeviceBase gets back only its transforms.
  if (!base_) return;
  const gfx::RenderState& s = states_;
  d_.SetAlphaBlend(s.alphaBlend);
  d_.SetBlendFunc(s.srcBlend, s.destBlend);
  d_.SetAlphaTest(s.alphaTest);
  d_.SetDepthTest(s.depthTest);
  d_.SetDepthWrite(s.depthWrite);
  d_.SetCull(s.cull);
  d_.SetLighting(s.lighting);
  d_.SetFog(s.fog);
  d_.SetStencil(s.stencil);
  d_.SetColorOp(s.colorOp);
  d_.SetAlphaOp(s.alphaOp);
  // Only sampler 0 is put back.
  d_.SetSampler(0, s.samplers[0].filter, s.samplers[0].address);
}

void SetOverlayStates(gfx::Device& d) {
  d.SetProgram({});
  d.SetAlphaBlend(true);
  d.SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  d.SetAlphaTest(false);
  d.SetDepthTest(false);
  d.SetDepthWrite(false);
  d.SetCull(gfx::Cull::None);
  d.SetLighting(false);
  d.SetFog(false);
  d.SetStencil({});
  d.SetColorOp(gfx::StageOp::Modulate);
  d.SetAlphaOp(gfx::StageOp::Modulate);
}

}  // namespace devtools
