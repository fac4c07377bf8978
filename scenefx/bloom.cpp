/*
 * Draws bloom over the whole frame in three passes. The frame is shot into a source image of
 * back-buffer size, a glow program renders from it into a half-size target, and a combine program
 * draws both onto the back buffer. Open builds the quad, the targets and both programs. Close
 * drops the device objects but keeps the programs, and Release drops everything. The five tunable
 * values live in the programs' value lists, are found by name at load and are sent on each draw.
 */
#include "scenefx/bloom.h"

#include "render/renderer.h"
#include "shell/paths.h"

namespace {

// Indexed by Value: the threshold belongs to the glow program and the rest to the combine program.
constexpr const char* kValueNames[CBloom::kValueCount] = {"fThreshold", "fGlowWeight", "fSrcWeight", "fSizeX",
                                                          "fSizeY"};

// The full-screen quad in clip space; v = 0 at the bottom edge.
constexpr gfx::VertexPT kQuad[4] = {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
// Two triangles that share the 0-2 diagonal.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// On any failure everything, the programs included, is released and on_ stays false.
bool CBloom::Open(Renderer& renderer) {
  // Opening again builds everything anew.
  ReleaseTargets();
  gfx::Device* device = renderer.Device();
  if (!device) return false;
  device_ = device;
  quadVertices_ = device->CreateVertexBuffer(sizeof kQuad, false, kQuad);
  quadIndices_ = device->CreateIndexBuffer(6, false, kQuadIndices);
  bool ok = quadVertices_ && quadIndices_ && source.Create(renderer);
  // Half the back buffer in each dimension, rounded down.
  if (ok) glow = device->CreateRenderTarget(renderer.width / 2, renderer.height / 2);
  ok = ok && glow && LoadPrograms(*device);
  if (!ok) {
    Release();  // a program that did not load is of no use, nor are its values
    return false;
  }
  on_ = true;
  return true;
}

bool CBloom::LoadPrograms(gfx::Device& device) {
  glowValues.clear();
  combineValues.clear();
  for (int& s : slots_) s = -1;
  // These entries wrap the targets as CTexture so BindSampler can point at them. Their device_
  // stays null, so releasing them never destroys the targets.
  sourceEntry.texture = source.texture;
  glowEntry.texture = glow;

  if (!glowProgram.Load(&device, paths::Resolve(kBloomGlowVS), paths::Resolve(kBloomGlowPS))) return false;
  glowProgram.BindSampler("SrcTex", &sourceEntry);
  glowValues = glowProgram.MakeValueList();
  slots_[kThreshold] = glowProgram.FindUserConstant(kValueNames[kThreshold]);
  glowProgram.ResetDefaults();

  if (!combineProgram.Load(&device, paths::Resolve(kBloomCombineVS), paths::Resolve(kBloomCombinePS))) return false;
  combineProgram.BindSampler("SrcTex", &sourceEntry);
  combineProgram.BindSampler("GlowTex", &glowEntry);
  combineValues = combineProgram.MakeValueList();
  // A name that is not found leaves its slot at -1, so Get returns 0 and Set does nothing for that
  // value.
  for (int v = kGlowWeight; v < kValueCount; ++v) slots_[v] = combineProgram.FindUserConstant(kValueNames[v]);
  combineProgram.ResetDefaults();
  return true;
}

void CBloom::Close() { ReleaseTargets(); }

// Device objects are destroyed only while DeviceAlive(device_) holds, and the handles are cleared
// either way, so a second call destroys nothing.
void CBloom::ReleaseTargets() {
  on_ = false;
  source.Release();
  if (DeviceAlive(device_)) {
    if (glow) device_->DestroyTexture(glow);
    if (quadVertices_) device_->DestroyBuffer(quadVertices_);
    if (quadIndices_) device_->DestroyBuffer(quadIndices_);
  }
  glow = {};
  quadVertices_ = quadIndices_ = {};
  sourceEntry.texture = glowEntry.texture = {};
}

void CBloom::Release() {
  ReleaseTargets();
  glowProgram.Release();
  combineProgram.Release();
  glowValues.clear();
  combineValues.clear();
  for (int& s : slots_) s = -1;
  device_ = nullptr;
}

// The user values are sent after Apply, which sets the program first; Unset afterwards keeps later
// drawing from running this program.
void CBloom::DrawQuad(gfx::Device& device, CShaderProgram& program, const std::vector<ShaderValue>& values) {
  program.Apply();
  program.SetUserValues(values);
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PT, quadVertices_, quadIndices_, 4, 0, 2);
  program.Unset();
}

// The source image takes the whole frame through Shoot. The glow target is cleared to opaque black
// before its quad, and the back buffer is cleared to the background colour and then covered by the
// combine quad.
void CBloom::DrawFrame(Renderer& renderer) {
  gfx::Device* device = renderer.Device();
  if (!device) return;
  const uint32_t background = ToArgb(renderer.background.current);
  // The frame, scene and screen layers alike, into the source image.
  source.Shoot(renderer);
  // The glow of it at half size.
  renderer.Set2DMode();
  device->SetRenderTarget(glow);
  device->Clear(true, true, false, 0xFF000000u, 1.0f, 0);
  device->BeginScene();
  DrawQuad(*device, glowProgram, glowValues);
  device->EndScene();
  device->SetRenderTarget({});
  // Both onto the back buffer.
  renderer.Set2DMode();
  device->Clear(true, false, false, background, 1.0f, 0);
  device->BeginScene();
  DrawQuad(*device, combineProgram, combineValues);
  device->EndScene();
}

int CBloom::SlotIndex(Value v) const {
  const std::vector<ShaderValue>& list = v == kThreshold ? glowValues : combineValues;
  // A Value outside the enum, or a slot past the end of its list, reads as -1.
  const int slot = v >= 0 && v < kValueCount ? slots_[v] : -1;
  return slot < static_cast<int>(list.size()) ? slot : -1;
}

float CBloom::Get(Value v) const {
  const int slot = SlotIndex(v);
  if (slot < 0) return 0.0f;
  return (v == kThreshold ? glowValues : combineValues)[slot].value;
}

void CBloom::Set(Value v, float value) {
  const int slot = SlotIndex(v);
  if (slot >= 0) (v == kThreshold ? glowValues : combineValues)[slot].value = value;
}
