// The renderer: owns the drawing device, the background colour, the font and texture
// lists, and draws one frame in its fixed order. One object, g_pD3DRenderer, made by the
// shell at start-up.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/device.h"
#include "render/font_list.h"
#include "render/texture.h"
#include "motion/color_interpolator.h"

namespace platform { class Window; }
class CCamera;
struct FramePasses;

struct RenderSettings {
  int width = 640, height = 480;  // back buffer
  bool fullscreen = false;
  bool shadow = true;    // the settings file's shadow switch
  bool headless = false;  // null device: no window, nothing drawn
};

// Blend modes of effects and models: 0 normal, 1 additive, 2 inverse.
enum BlendMode { kBlendNormal = 0, kBlendAdd = 1, kBlendInverse = 2 };
// "add" 1, "inv" 2 (any letter case), anything else 0.
int ParseRenderMode(std::string_view text);

// The material of parts without one of their own.
const gfx::Material& DefaultMaterial();

class Renderer {
 public:
  Renderer();
  ~Renderer();

  // Creates the device (GL on window, or the null device when headless). On failure the
  // reason goes out as a global message and false is returned.
  bool CreateDevice(platform::Window* window, const RenderSettings& settings);
  void SetDefaultRenderStates();
  // One frame: clear, the passes in their binding order, present.
  void RenderFrame();
  // The same frame into a render-target texture, cleared to the background colour (depth
  // 1, stencil 0), not presented.
  void RenderSceneToTexture(gfx::Texture target);
  // Reads the back buffer and writes it as PNG. False without a device or on failure.
  bool SaveScreenshot(const std::string& path);

  void Set2DMode();
  void Set3DMode(const CCamera& camera);
  void ResetWorld();
  void SetBlendMode(int mode);
  void RestoreBlendMode(int mode);

  // ChangeBackGroundColor: args hold the command's slots (red, green, blue, alpha, frames).
  void ChangeBackgroundColor(std::span<const float> args, int argCount);
  // Once per logic step.
  void StepBackground() { background.Step(); }

  gfx::Device* Device() const { return device.get(); }
  void SetPasses(FramePasses* p) { passes = p; }

  int width = 640, height = 480;  // back buffer
  bool shadowSetting = true;
  platform::Window* window = nullptr;
  std::unique_ptr<gfx::Device> device;
  bool deviceLost = false;
  ColorInterpolator background;  // its current value is the clear colour
  CFontList fonts;
  CTextureList textures;

 private:
  void DrawPasses();
  void HandleDeviceLost();
  bool CreateGl(platform::Window* window, const RenderSettings& settings);

  FramePasses* passes = nullptr;
};

extern Renderer* g_pD3DRenderer;
// The device of g_pD3DRenderer, or null when there is none (no renderer, headless tests).
gfx::Device* RenderDevice();
// True while d is the renderer's device: holders of device resources release them only
// then (after the renderer is gone its device and everything on it are gone too).
inline bool DeviceAlive(const gfx::Device* d) { return d && d == RenderDevice(); }
