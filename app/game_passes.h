// What the renderer's frame draws at each of its places: the scene's members and the
// Frame's global layers. The renderer owns the order and the state switches between
// places; this only says who draws there.
#pragma once
#include "render/frame_passes.h"

class LiveReload;

struct GamePasses final : FramePasses {
  const CCamera* SceneCamera() override;
  bool BloomOn() override;
  void BloomFrame() override;
  bool ShadowsOn() override;
  void Overlays(OverlayLayer layer) override;
  void Sky() override;
  void Terrain() override;
  void ShadowPass() override;
  void Features() override;
  void Units() override;
  void Weapons() override;
  void Billboards() override;
  void SceneAnimations() override;
  void Stripes() override;
  void SceneUI() override;
  void SelectionBox() override;
  void TextBoxes() override;
  void GlobalUI() override;
  void GlobalAnimations() override;

  LiveReload* reload = nullptr;  // --watch: its messages go over everything
  void Developer() override;
};
