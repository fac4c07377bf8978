// State keeping shared by the GL and null devices: every setter records the value, counts
// real changes and marks what the backend must send before the next draw.
#pragma once
#include "platform/gfx/device.h"

namespace gfx {

// Fixed-function state as last set; the defaults reach the backend on the first draw because
// dirty_ starts as kDirtyAll.
struct RenderState {
  bool alphaBlend = false;
  Blend srcBlend = Blend::One, destBlend = Blend::Zero;
  bool alphaTest = false;
  uint8_t alphaRef = 0;
  Compare alphaFunc = Compare::Always;
  bool depthTest = true, depthWrite = true;
  Cull cull = Cull::CCW;
  bool lighting = true, specular = false, normalizeNormals = false;
  uint32_t ambient = 0;
  bool fog = false;
  uint32_t fogColor = 0;
  float fogStart = 0, fogEnd = 1;
  StencilState stencil;
  StageOp colorOp = StageOp::Modulate, alphaOp = StageOp::SelectTexture;
  // One filter and address pair per texture stage, indexed 0..kMaxStages-1.
  struct Sampler {
    Filter filter = Filter::Point;
    Address address = Address::Wrap;
  } samplers[kMaxStages];
  struct Scissor {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    // Change compares whole rectangles, so this equality is what lets an unchanged scissor skip
    // marking kDirtyScissor.
    friend bool operator==(const Scissor&, const Scissor&) = default;
  } scissor;
};

// Dirty groups the backend uploads lazily.
enum Dirty : uint32_t {
  // The first four groups travel as program uniforms and the rest as GL state; a setter may mark
  // several, as SetView marks kDirtyTransform and kDirtyLights.
  kDirtyTransform = 1, kDirtyLights = 2, kDirtyMaterial = 4, kDirtyFixed = 8,  // shader uniforms
  kDirtyBlend = 16, kDirtyDepth = 32, kDirtyCull = 64, kDirtyStencil = 128, kDirtySampler = 256,
  kDirtyScissor = 512,
  // Every bit set, used to force a full upload after setup.
  kDirtyAll = 0xFFFFFFFF,
};

// Holds the whole device state on the CPU side: setters go through Change, and a backend reads
// rs_, the matrices, lights and material and clears the dirty_ bits it has sent.
class DeviceBase : public Device {
 public:
  explicit DeviceBase(const DeviceDesc& desc) : backWidth_(desc.width), backHeight_(desc.height) {}

  // A nonzero target size means a render target is bound; zero falls back to the back buffer size
  // from the DeviceDesc.
  int Width() const override { return targetWidth_ ? targetWidth_ : backWidth_; }
  int Height() const override { return targetHeight_ ? targetHeight_ : backHeight_; }
  void BeginScene() override {}
  void EndScene() override {}
  const FrameStats& Stats() const override { return stats_; }
  const FrameStats& LastFrameStats() const override { return lastStats_; }

  void SetWorld(const Matrix& m) override;
  void SetView(const Matrix& m) override;
  void SetProjection(const Matrix& m) override;
  const Matrix& World() const override { return world_; }
  const Matrix& View() const override { return view_; }
  const Matrix& Projection() const override { return proj_; }

  void SetAlphaBlend(bool on) override { Change(rs_.alphaBlend, on, kDirtyBlend); }
  // Two separate changes: setting both factors to new values counts two state changes.
  void SetBlendFunc(Blend src, Blend dst) override { SetSrcBlend(src); SetDestBlend(dst); }
  void SetSrcBlend(Blend src) override { Change(rs_.srcBlend, src, kDirtyBlend); }
  void SetDestBlend(Blend dst) override { Change(rs_.destBlend, dst, kDirtyBlend); }
  void SetAlphaTest(bool on) override { Change(rs_.alphaTest, on, kDirtyFixed); }
  void SetAlphaRef(uint8_t ref) override { Change(rs_.alphaRef, ref, kDirtyFixed); }
  void SetAlphaFunc(Compare f) override { Change(rs_.alphaFunc, f, kDirtyFixed); }
  void SetDepthTest(bool on) override { Change(rs_.depthTest, on, kDirtyDepth); }
  void SetDepthWrite(bool on) override { Change(rs_.depthWrite, on, kDirtyDepth); }
  void SetCull(Cull mode) override { Change(rs_.cull, mode, kDirtyCull); }
  void SetLighting(bool on) override { Change(rs_.lighting, on, kDirtyFixed); }
  void SetSpecular(bool on) override { Change(rs_.specular, on, kDirtyFixed); }
  void SetNormalizeNormals(bool on) override { Change(rs_.normalizeNormals, on, kDirtyFixed); }
  void SetAmbient(uint32_t argb) override { Change(rs_.ambient, argb, kDirtyLights); }
  void SetFog(bool on) override { Change(rs_.fog, on, kDirtyFixed); }
  void SetFogColor(uint32_t argb) override { Change(rs_.fogColor, argb, kDirtyFixed); }
  void SetFogStart(float v) override { Change(rs_.fogStart, v, kDirtyFixed); }
  void SetFogEnd(float v) override { Change(rs_.fogEnd, v, kDirtyFixed); }
  void SetStencil(const StencilState& s) override { Change(rs_.stencil, s, kDirtyStencil); }
  void SetColorOp(StageOp op) override { Change(rs_.colorOp, op, kDirtyFixed); }
  void SetAlphaOp(StageOp op) override { Change(rs_.alphaOp, op, kDirtyFixed); }
  void SetSampler(int stage, Filter f, Address a) override;
  // Turning the scissor off stores the default rectangle, so off with any coordinates compares
  // equal to off, and repeated disables mark nothing.
  void SetScissor(bool on, int x, int y, int w, int h) override {
    Change(rs_.scissor, on ? RenderState::Scissor{true, x, y, w, h} : RenderState::Scissor{}, kDirtyScissor);
  }

  void SetLight(int index, const Light& light) override;
  void EnableLight(int index, bool on) override;
  void SetMaterial(const Material& m) override { Change(material_, m, kDirtyMaterial); }
  const Material& CurrentMaterial() const override { return material_; }

  const RenderState& State() const { return rs_; }
  // No range check here, unlike SetLight: i must be in 0..kMaxLights-1.
  const Light& LightAt(int i) const { return lights_[i]; }
  bool LightOn(int i) const { return lightOn_[i]; }

 protected:
  // Only a real change counts: the value is compared first, so setting an equal value leaves
  // dirty_ and stats_.stateChanges alone. T needs operator==, since Matrix, Light, Material,
  // StencilState and Scissor all pass through here.
  template <class T>
  void Change(T& slot, const T& v, uint32_t dirty) {
    if (slot == v) return;
    slot = v;
    dirty_ |= dirty;
    ++stats_.stateChanges;
  }
  // Called once per draw call, with 0 triangles for lines or for draws the plan skips.
  void CountDraw(int triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
  }
  // Rolls the running counters into lastStats_ and starts the next frame at zero; Present calls it
  // first.
  void EndFrameStats() {
    lastStats_ = stats_;
    stats_ = {};
  }

  int backWidth_, backHeight_;
  int targetWidth_ = 0, targetHeight_ = 0;  // 0: the back buffer
  RenderState rs_;
  Matrix world_ = Matrix::Identity(), view_ = Matrix::Identity(), proj_ = Matrix::Identity();
  Light lights_[kMaxLights];
  bool lightOn_[kMaxLights] = {};
  Material material_;
  // Starts fully dirty so nothing is assumed to be on the device yet.
  uint32_t dirty_ = kDirtyAll;
  FrameStats stats_, lastStats_;
};

}  // namespace gfx
