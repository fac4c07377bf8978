// Overlay effects: named textured quads that scripts place, show, fade and scroll, in
// four layers (background and foreground on the virtual screen, below and above the
// scene's objects in the world). One overlay file per scene; its effects share one
// texture. The built-in "ScreenShot" effect shows a capture of the whole frame.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "effects/sheet.h"
#include "math/vector.h"
#include "motion/color_interpolator.h"
#include "render/screen_capture.h"
#include "render/texture.h"

namespace effects {

// Layers as the scene render asks for them.
enum OverlayLayerNumber { kForeground = 0, kAboveScene = 1, kBelowScene = 2, kBackground = 3, kNoLayer = -1 };

struct COverlayEffect {
  COverlayEffect() { colour.Set({0, 0, 0, 1}); }

  // Scrolls the texture window (wrapping inside its rectangle) and steps the fade.
  void Step();

  std::string name;
  int layer = kForeground;
  int dimension = 0;  // 0 "2d", 1 "3d"
  int blendMode = 0;
  int zWrite = 1;     // read, never used for drawing
  float su = 0, sv = 0;                        // window size
  float uMin = 0, vMin = 0, uMax = 0, vMax = 0;  // wrap rectangle
  float ru = 0, rv = 0;                        // wrap ranges
  bool visible = false;
  Vector3 corners[4];
  float uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;
  float uSpeed = 0, vSpeed = 0;
  ColorInterpolator colour;
};

class COverlayManager {
 public:
  static constexpr std::string_view kClassName = "COEManager";
  static constexpr float kMinAlpha = 0.039215688f;  // 10 / 255: fainter effects are not drawn

  // Scene.LoadOEFromFile: replaces every effect; then makes the screen capture at the
  // back-buffer size and, only if that works, the quad buffers.
  void LoadFromFile(std::string_view path);
  // Scene.ReleaseOE: the texture, every effect, the quad buffers and the capture (made
  // anew by the next load, so nothing could show it before).
  void Release();
  // Step and Clear for the scene-member contract: live state is the effects themselves.
  void Clear() {}
  // By name ignoring letter case, then "screenshot"; null for no match.
  COverlayEffect* Find(std::string_view name);
  void Step();
  // One layer's effects: 2D in layers 3 and 0, 3D in layers 2 and 1.
  void DrawLayer(int layer);
  // The frame draws overlays layer by layer at four places (DrawLayer); no single one.
  void Draw() {}
  // OE.ShootScreen: the whole frame into the capture at once.
  void ShootScreen();

  std::vector<COverlayEffect> effects;
  COverlayEffect screenshot;
  GroupBuffers quad;
  CTexture texture;
  CScreenCapture capture;

 private:
  bool Load(std::string_view path);
  void ResetScreenshot();
  void DrawEffect(gfx::Device& device, const COverlayEffect& e);
};

}  // namespace effects
