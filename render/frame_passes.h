// The places of one frame, in the order the renderer calls them. The layers above the
// renderer (scene, effects, models, GUI, world, terrain) fill them in; an empty place
// draws nothing. The renderer switches modes and states between them.
#pragma once

class CCamera;

enum class OverlayLayer { Background, BelowScene, AboveScene, Foreground };

struct FramePasses {
  virtual ~FramePasses() = default;

  virtual const CCamera* SceneCamera() { return nullptr; }

  // Bloom draws the whole frame itself onto the back buffer.
  virtual bool BloomOn() { return false; }
  virtual void BloomFrame() {}

  virtual void Overlays(OverlayLayer) {}
  // 3D, scene camera.
  virtual void Sky() {}
  virtual void Terrain() {}
  virtual bool ShadowsOn() { return false; }  // the script switch; the setting is the renderer's
  virtual void ShadowPass() {}
  // 3D, lighting on, culling counter-clockwise.
  virtual void Features() {}
  virtual void Units() {}
  virtual void Weapons() {}
  // 3D, lighting off, culling off, world identity.
  virtual void Billboards() {}
  virtual void SceneAnimations() {}
  virtual void Stripes() {}
  // 2D.
  virtual void SceneUI() {}
  virtual void SelectionBox() {}
  virtual void TextBoxes() {}
  virtual void GlobalUI() {}
  virtual void GlobalAnimations() {}
  // Last, on the back buffer (after bloom too), in pixels: the developer overlay.
  virtual void Developer() {}
};
