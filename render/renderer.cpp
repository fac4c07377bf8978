/*
 * Runs the renderer's device: creation with fixed failure messages, default and per-mode render
 * states, blend modes, the background fade and the frame itself. RenderFrame and
 * RenderSceneToTexture both clear to the background colour and call DrawPasses. DrawPasses walks
 * the FramePasses hooks in a fixed order and switches lighting, culling and the world matrix
 * between groups.
 */
#include "render/renderer.h"

#include "shell/report.h"
#include "data/config_file.h"
#include "platform/window.h"
#include "render/camera.h"
#include "render/frame_passes.h"
#include "script/handler_glue.h"
#include "platform/ascii.h"

Renderer* g_pD3DRenderer = nullptr;

// Null when no renderer exists, because the destructor clears the global that points at it.
gfx::Device* RenderDevice() { return g_pD3DRenderer ? g_pD3DRenderer->Device() : nullptr; }

int ParseRenderMode(std::string_view text) {
  if (ascii::EqualNoCase(text, "add")) return kBlendAdd;
  if (ascii::EqualNoCase(text, "inv")) return kBlendInverse;
  return kBlendNormal;
}

const gfx::Material& DefaultMaterial() {
  static const gfx::Material m{{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 2.0f};
  return m;
}

Renderer::Renderer() { background.Set({0, 0, 0, 1}); }

Renderer::~Renderer() {
  // Device resources go before the device.
  fonts.Clear();
  textures.Clear();
  device.reset();
  // The global is cleared only if it points here, so destroying some other renderer leaves it in
  // place.
  if (g_pD3DRenderer == this) g_pD3DRenderer = nullptr;
}

bool Renderer::CreateDevice(platform::Window* win, const RenderSettings& s) {
  window = win;
  width = s.width;
  height = s.height;
  shadowSetting = s.shadow;
  if (s.headless) {
    device = gfx::CreateNullDevice({s.width, s.height, s.fullscreen});
  } else if (!CreateGl(win, s)) {
    return false;
  }
  // Reached only once a device exists, so the texture list creates its textures on it.
  textures.device = device.get();
  return true;
}

bool Renderer::CreateGl(platform::Window* win, const RenderSettings& s) {
  const char* failure = nullptr;
  std::string error;  // the GL detail behind the classic text, sent after it
  // A missing window, a null handle or an all-zero window rectangle fails before any GL work, each
  // with its own message.
  if (!win || !win->Handle()) {
    failure = "hWnd is invalid, d3d create fail";
  } else {
    platform::Rect r = win->WindowRect();
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) failure = "window rect is invalid, d3d create fail";
  }
  if (!failure) {
    gfx::CreateFailure why = gfx::CreateFailure::None;
    device = gfx::CreateGlDevice(*win, {s.width, s.height, s.fullscreen}, error, &why);
    if (!device) {
      // Creation failures other than missing shaders and a missing back buffer share the last
      // message.
      switch (why) {
        case gfx::CreateFailure::NoShaders:
          failure = "\xCF\xF1\xCB\xD8\xE4\xD6\xC8\xBE\xC6\xF7\xD3\xA6\xB8\xC3\xD4\xDA\x32\x2E\x30\xB0\xE6\xB1\xBE\xD2\xD4\xC9\xCF";  // 像素渲染器应该在2.0版本以上
          break;
        case gfx::CreateFailure::NoBackBuffer: failure = "CreateDevice() - FAILED"; break;
        default: failure = "Direct3DCreate9() FAILED"; break;
      }
    }
  }
  // On any failure the device is dropped and the message goes out globally, followed by the GL
  // detail when there is any.
  if (failure) {
    device.reset();
    report::GlobalMessage(failure);
    if (!error.empty()) report::LinkMessage(error);
    return false;
  }
  return true;
}

void Renderer::SetDefaultRenderStates() {
  gfx::Device* d = device.get();
  if (!d) return;
  d->SetAlphaBlend(true);
  d->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  d->SetAlphaOp(gfx::StageOp::Modulate);
  d->SetAlphaTest(true);
  // With alpha test Greater than 12, texels of alpha 12 or less are discarded entirely and write
  // no depth.
  d->SetAlphaRef(12);
  d->SetAlphaFunc(gfx::Compare::Greater);
  d->SetFog(false);
  for (int i = 0; i < gfx::kMaxStages; ++i) d->SetSampler(i, gfx::Filter::Linear, gfx::Address::Wrap);
  d->SetNormalizeNormals(true);
  d->SetSpecular(true);
}

void Renderer::Set2DMode() {
  gfx::Device* d = device.get();
  if (!d) return;
  d->SetView(Matrix::Identity());
  // The virtual screen is 640 by 480 whatever the back buffer size. The negative height makes Y
  // grow downward, and the shift by (-320,-240) puts the origin at the top-left, so point
  // (320,240) lands at the centre.
  d->SetProjection(Matrix::OrthoLH(640, -480, 0, 1));
  d->SetWorld(Matrix::Translation(-320, -240, 0));
  d->SetLighting(false);
  d->SetCull(gfx::Cull::None);
  d->SetDepthTest(false);
}

void Renderer::Set3DMode(const CCamera& camera) {
  gfx::Device* d = device.get();
  if (!d) return;
  d->SetView(camera.view);
  d->SetProjection(camera.projection);
  d->SetLighting(true);
  d->SetCull(gfx::Cull::CCW);
  d->SetDepthTest(true);
}

void Renderer::ResetWorld() {
  if (device) device->SetWorld(Matrix::Identity());
}

void Renderer::SetBlendMode(int mode) {
  gfx::Device* d = device.get();
  if (!d) return;
  switch (mode) {
    case kBlendNormal: d->SetDestBlend(gfx::Blend::InvSrcAlpha); break;
    case kBlendAdd: d->SetDestBlend(gfx::Blend::One); break;
    // The inverse mode swaps both factors. The normal and additive modes change only the
    // destination factor and rely on the source factor SrcAlpha from the default states.
    case kBlendInverse:
      d->SetDestBlend(gfx::Blend::SrcAlpha);
      d->SetSrcBlend(gfx::Blend::InvSrcAlpha);
      break;
    default: break;
  }
}

// This undoes SetBlendMode for the same mode, going back to SrcAlpha and InvSrcAlpha; normal needs
// nothing.
void Renderer::RestoreBlendMode(int mode) {
  gfx::Device* d = device.get();
  if (!d) return;
  if (mode == kBlendAdd) {
    d->SetDestBlend(gfx::Blend::InvSrcAlpha);
  } else if (mode == kBlendInverse) {
    d->SetDestBlend(gfx::Blend::InvSrcAlpha);
    d->SetSrcBlend(gfx::Blend::SrcAlpha);
  }
}

void Renderer::ChangeBackgroundColor(std::span<const float> args, int argCount) {
  auto arg = [&](size_t i) { return script_glue::Arg(args, i); };
  Color4 to;
  if (argCount >= 4) {
    to = FromScript(arg(0), arg(1), arg(2), arg(3));
  } else if (arg(0) == -1) {
    to = {1, 1, 1, 1};
  } else if (arg(0) == -2) {
    to = {1, 1, 1, 0};
  } else {
    return;  // no preset of that number: the colour stays
  }
  // In both forms the frames come from slot 4; a value of zero or less sets the colour at once.
  int frames = script_glue::IntArg(args, 4);
  if (frames > 0) background.StartLinearFromCurrent(to, frames);
  else background.Set(to);
}

void Renderer::DrawPasses() {
  gfx::Device* d = device.get();
  FramePasses none;
  // An empty local FramePasses keeps the state switches and their order the same when no passes
  // are bound.
  FramePasses& p = passes ? *passes : none;
  // 1. Background overlays on the virtual screen.
  Set2DMode();
  p.Overlays(OverlayLayer::Background);
  // 2. The world through the scene camera: sky, terrain, shadows.
  if (const CCamera* camera = p.SceneCamera()) Set3DMode(*camera);
  p.Sky();
  p.Terrain();
  if (shadowSetting && p.ShadowsOn()) p.ShadowPass();
  // 3. Overlays under the objects, drawn in the world.
  d->SetLighting(false);
  d->SetCull(gfx::Cull::None);
  ResetWorld();
  p.Overlays(OverlayLayer::BelowScene);
  // 4. Lit objects.
  d->SetLighting(true);
  d->SetCull(gfx::Cull::CCW);
  p.Features();
  p.Units();
  p.Weapons();
  // 5. Unlit world effects.
  d->SetLighting(false);
  d->SetCull(gfx::Cull::None);
  ResetWorld();
  p.Billboards();
  p.SceneAnimations();
  p.Stripes();
  p.Overlays(OverlayLayer::AboveScene);
  // 6. The scene's screen layer and what lies over it.
  d->SetLighting(true);
  d->SetCull(gfx::Cull::CCW);
  Set2DMode();
  p.SceneUI();
  p.Overlays(OverlayLayer::Foreground);
  p.SelectionBox();
  p.TextBoxes();
  // 7. The global screen layer and global animations.
  Set2DMode();
  p.GlobalUI();
  p.GlobalAnimations();
}

void Renderer::RenderFrame() {
  gfx::Device* d = device.get();
  if (!d) return;
  // A lost device skips one frame; HandleDeviceLost clears the flag, so the next frame draws
  // again.
  if (deviceLost) {
    HandleDeviceLost();
    return;
  }
  bool presented;
  if (passes && passes->BloomOn()) {
    presented = passes->BloomFrame();
  } else {
    d->Clear(true, true, true, ToArgb(background.current), 1.0f, 0);
    d->BeginScene();
    DrawPasses();
    d->EndScene();
    presented = d->Present();
  }
  // A failed present sends no message; a GL device is never lost, so the next frame
  // draws again.
  if (!presented) deviceLost = true;
}

void Renderer::HandleDeviceLost() {
  // The cooperative level of a GL device always answers "usable".
  deviceLost = false;
}

void Renderer::RenderSceneToTexture(gfx::Texture target) {
  gfx::Device* d = device.get();
  if (!d || !target) return;
  d->SetRenderTarget(target);
  // The stencil too: the shadow pass counts on it starting at 0.
  d->Clear(true, true, true, ToArgb(background.current), 1.0f, 0);
  d->BeginScene();
  DrawPasses();
  d->EndScene();
  // Restoring the default target makes the next RenderFrame draw to the back buffer again.
  d->SetRenderTarget({});
}

bool Renderer::SaveScreenshot(const std::string& path) {
  gfx::Device* d = device.get();
  if (!d) return false;
  d->SetRenderTarget({});
  std::vector<uint8_t> rgba;
  if (!d->ReadPixels(0, 0, d->Width(), d->Height(), rgba)) return false;
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no alpha
  return gfx::WritePng(path, d->Width(), d->Height(), rgba);
}
