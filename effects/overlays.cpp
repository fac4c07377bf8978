/*
 * Loads overlay effects, which are textured quads that scroll a window over one texture, and draws
 * them layer by layer. Load reads the texture and turns each section's pixel rectangles into
 * texture coordinates. LoadFromFile then creates the screen capture and a four-vertex quad that
 * DrawLayer reuses for each effect through DrawEffect. Step scrolls the visible effects, and a
 * built-in screenshot effect draws from the capture texture.
 */
#include "effects/overlays.h"

#include <algorithm>

#include "platform/ascii.h"
#include "render/renderer.h"
#include "shell/report.h"

namespace effects {

namespace {

// Expects the lowercased Position value; anything else gives -1, which Load reports and stores as
// layer 0.
int LayerOf(const std::string& position) {
  if (position == "background") return kBackground;
  if (position == "foreground") return kForeground;
  if (position == "abovescene") return kAboveScene;
  if (position == "belowscene") return kBelowScene;
  return -1;
}

}  // namespace

void COverlayEffect::Step() {
  // Scrolls the window, then wraps it back by ru when it leaves [uMin, uMax]: with uMin 0, uMax 1
  // and su 0.25, ru is 0.75, so a uLeft of -0.1 becomes 0.65 with uRight 0.9.
  uLeft += uSpeed;
  uRight = uLeft + su;
  vTop += vSpeed;
  vBottom = vTop + sv;
  if (uLeft < uMin) uLeft += ru;
  if (uRight > uMax) uLeft -= ru;
  uRight = uLeft + su;
  if (vTop < vMin) vTop += rv;
  if (vBottom > vMax) vTop -= rv;
  vBottom = vTop + sv;
  colour.Step();
}

bool COverlayManager::Load(std::string_view path) {
  // Everything from an earlier load goes first, so a failed load leaves no effects.
  texture.Release();
  texture.fileName.clear();
  effects.clear();
  ConfigFile file = cfg::OpenDataFile(path);
  texture.fileName = file.GetGlobalString("texture");
  if (!texture.fileName.empty()) texture.Load(RenderDevice());
  // The pixel values below are divided by these sizes to become texture coordinates.
  const float w = PixelScale(cfg::LeadingInt(file.GetGlobalString("texturesizex")));
  const float h = PixelScale(cfg::LeadingInt(file.GetGlobalString("texturesizey")));
  const std::vector<std::string> sections = file.SectionNames();
  if (sections.empty()) {
    report::Warning(kClassName, "OverLay Effects config file is empty");
    return false;
  }
  const std::string fullPath(path);
  effects.reserve(sections.size());
  for (const std::string& section : sections) {
    COverlayEffect& e = effects.emplace_back();
    e.name = section;
    file.SelectSection(section);
    int layer = LayerOf(ascii::Lower(file.GetString("Position")));
    if (layer < 0) report::Warning(kClassName, "OEP type error:" + fullPath);
    e.layer = std::max(layer, 0);
    const std::string dimension = ascii::Lower(file.GetString("Dimension"));
    if (dimension != "2d" && dimension != "3d") report::Warning(kClassName, "OEP type error:" + fullPath);
    // Anything but "3d" counts as 2D (0), with a warning unless it was "2d".
    e.dimension = dimension == "3d" ? 1 : 0;
    e.uMin = static_cast<float>(file.GetInt("minx")) / w;
    e.vMin = static_cast<float>(file.GetInt("miny")) / h;
    e.uMax = static_cast<float>(file.GetInt("maxx")) / w;
    e.vMax = static_cast<float>(file.GetInt("maxy")) / h;
    if (e.uMax <= e.uMin) report::Warning(kClassName, "OE data warning 1:" + section);
    if (e.vMax <= e.vMin) report::Warning(kClassName, "OE data warning 2:" + section);
    e.uLeft = static_cast<float>(file.GetInt("startx")) / w;
    e.vTop = static_cast<float>(file.GetInt("starty")) / h;
    e.su = static_cast<float>(file.GetInt("sizex")) / w;
    e.sv = static_cast<float>(file.GetInt("sizey")) / h;
    e.uRight = e.uLeft + e.su;
    e.vBottom = e.vTop + e.sv;
    e.blendMode = ParseRenderMode(file.GetString("mode"));
    if (file.GetInt("zwrite") > 0) e.zWrite = 0;
    // The room the window has to scroll within its bounds; a window wider than the bounds gets 0
    // and does not wrap.
    e.ru = std::max(0.0f, e.uMax - e.uMin - e.su);
    e.rv = std::max(0.0f, e.vMax - e.vMin - e.sv);
  }
  // Only a successful load resets the screenshot effect.
  ResetScreenshot();
  return true;
}

void COverlayManager::ResetScreenshot() {
  COverlayEffect& s = screenshot;
  s.name = "ScreenShot";
  s.layer = kForeground;
  s.dimension = 0;
  s.blendMode = 0;
  s.uMin = s.vMin = 0;
  s.uMax = s.vMax = 1;
  s.su = s.sv = 1;
  s.uLeft = s.vTop = 0;
  s.uRight = s.vBottom = 1;
  s.ru = s.rv = 0;
  // Starts fully transparent and hidden, covering the whole capture texture.
  s.colour.Set({1, 1, 1, 0});
  s.visible = false;
}

void COverlayManager::LoadFromFile(std::string_view path) {
  // Each early return below leaves no quad, and DrawLayer draws nothing without one.
  quad.Release();
  if (!Load(path) || !g_pD3DRenderer) return;
  if (!capture.Create(*g_pD3DRenderer)) return;  // no capture: no quad, nothing drawn
  static constexpr uint16_t kIndices[] = {0, 1, 2, 0, 2, 3};
  if (!quad.CreateVertices(g_pD3DRenderer->Device(), 4 * sizeof(gfx::VertexPCT)) || !quad.CreateIndices(kIndices))
    quad.Release();
}

void COverlayManager::Release() {
  texture.Release();
  texture.fileName.clear();
  effects.clear();
  quad.Release();
  capture.Release();
}

COverlayEffect* COverlayManager::Find(std::string_view name) {
  for (COverlayEffect& e : effects)
    if (ascii::EqualNoCase(e.name, name)) return &e;
  // Configured effects are searched first, so a section named screenshot hides the built-in one.
  return ascii::EqualNoCase(name, "screenshot") ? &screenshot : nullptr;
}

void COverlayManager::Step() {
  for (COverlayEffect& e : effects)
    if (e.visible) e.Step();
  if (screenshot.visible) screenshot.Step();
}

void COverlayManager::DrawEffect(gfx::Device& device, const COverlayEffect& e) {
  const uint32_t argb = ToArgb(e.colour.current);
  const Vector3* c = e.corners;
  // Corners 0 to 3 get the window's top-left, top-right, bottom-right and bottom-left; indices
  // 0,1,2 and 0,2,3 make the two triangles.
  const gfx::VertexPCT v[4] = {{c[0].x, c[0].y, c[0].z, argb, e.uLeft, e.vTop},
                               {c[1].x, c[1].y, c[1].z, argb, e.uRight, e.vTop},
                               {c[2].x, c[2].y, c[2].z, argb, e.uRight, e.vBottom},
                               {c[3].x, c[3].y, c[3].z, argb, e.uLeft, e.vBottom}};
  device.UpdateBuffer(quad.vertices, 0, v, sizeof v);
  if (g_pD3DRenderer) g_pD3DRenderer->SetBlendMode(e.blendMode);
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PCT, quad.vertices, quad.indices, 4, 0, 2);
  if (g_pD3DRenderer) g_pD3DRenderer->RestoreBlendMode(e.blendMode);
}

void COverlayManager::DrawLayer(int layer) {
  // With no configured effects, the screenshot is not drawn either.
  if (effects.empty() || !quad.Ready()) return;
  gfx::Device& device = *quad.Device();
  // Above-scene and below-scene layers show only 3D effects (dimension 1); the other layers show
  // only 2D ones.
  const int pass = layer == kAboveScene || layer == kBelowScene ? 1 : 0;
  auto shown = [&](const COverlayEffect& e) {
    return e.visible && e.layer == layer && e.dimension == pass && e.colour.current.a >= kMinAlpha;
  };
  device.SetTexture(0, texture.texture);
  for (const COverlayEffect& e : effects)
    if (shown(e)) DrawEffect(device, e);
  // The capture cannot show itself while it is being drawn into.
  if (shown(screenshot) && !capture.Shooting()) {
    device.SetTexture(0, capture.texture);
    DrawEffect(device, screenshot);
    device.SetTexture(0, texture.texture);
  }
}

void COverlayManager::ShootScreen() {
  if (g_pD3DRenderer) capture.Shoot(*g_pD3DRenderer);
}

}  // namespace effects
