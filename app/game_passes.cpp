/*
 * Tells the renderer's frame what to draw at each place by forwarding to the global scene and
 * Frame members. Most places are one call; the shadow place builds a planar shadow pass from the
 * scene's camera, terrain and shadow settings, then feeds it every live unit and weapon that shows
 * a 3D object. The live-reload notice is drawn at the end of the global animations. The shadow and
 * developer places draw nothing when RenderDevice gives no device.
 */
#include "app/game_passes.h"

#include "app/frame.h"
#include "app/live_reload.h"
#include "app/scene.h"
#include "render/renderer.h"
#include "scenefx/instance_shadow.h"
#include "scenefx/shadow_pass.h"

// Overlay layers are numbered in their data files: 0 foreground ... 3 background.
static int LayerNumber(OverlayLayer layer) {
  // Gives the layer number the overlay data uses; for example, BelowScene becomes 2 for DrawLayer.
  switch (layer) {
    case OverlayLayer::Foreground: return 0;
    case OverlayLayer::AboveScene: return 1;
    case OverlayLayer::BelowScene: return 2;
    case OverlayLayer::Background: return 3;
  }
  // Only a value outside the four enumerators gets here, and it is drawn as the foreground layer.
  return 0;
}

const CCamera* GamePasses::SceneCamera() { return &g_scene.camera; }
bool GamePasses::BloomOn() { return g_frame.bloom.On(); }
void GamePasses::BloomFrame() {
  // Bloom's frame is drawn only while the renderer object exists.
  if (g_pD3DRenderer) g_frame.bloom.DrawFrame(*g_pD3DRenderer);
}
bool GamePasses::ShadowsOn() { return g_scene.shadow.enabled; }
void GamePasses::Overlays(OverlayLayer layer) { g_scene.overlays.DrawLayer(LayerNumber(layer)); }
void GamePasses::Sky() {
  g_scene.sky.Draw();
}
void GamePasses::Terrain() { g_scene.terrain.Draw(); }
void GamePasses::ShadowPass() {
  gfx::Device* device = RenderDevice();
  // Without a device there is nothing to cast onto, so the pass is not built.
  if (!device) return;
  PlanarShadowPass pass(*device, g_scene.camera, g_scene.terrain, g_scene.shadow);
  // The side-1 units, the side-2 units, then the weapons: each one alive that shows a
  // 3D object. Objects out of view still cast: the pass tests where the shadow falls.
  for (const FormationList* side : {&g_scene.side1, &g_scene.side2})
    for (const auto& formation : *side)
      for (const CUnit& unit : formation->units)
        if (unit.active && unit.type && unit.visual.kind == world::VisualKind::Object3D)
          pass.Draw(InstanceShadow(unit.visual.object));
  for (std::size_t i = 0; i < g_scene.weapons.Size(); ++i) {
    const CWeapon& weapon = g_scene.weapons.At(i);
    // Weapons use the same test as units, except that they check alive instead of active.
    if (weapon.alive && weapon.type && weapon.visual.kind == world::VisualKind::Object3D)
      pass.Draw(InstanceShadow(weapon.visual.object));
  }
}
void GamePasses::Features() { g_scene.features.Draw(); }
void GamePasses::Units() {
  g_scene.side1.Draw();
  g_scene.side2.Draw();
}
void GamePasses::Weapons() { g_scene.weapons.Draw(); }
void GamePasses::Billboards() { g_scene.billboards.Draw(); }
void GamePasses::SceneAnimations() { g_scene.animations.Draw(); }
void GamePasses::Stripes() { g_scene.stripes.Draw(); }
void GamePasses::SceneUI() { g_scene.sui.Draw(); }
void GamePasses::SelectionBox() { g_scene.selectionBox.Draw(); }
void GamePasses::TextBoxes() { g_scene.textBoxes.Draw(); }
void GamePasses::GlobalUI() { g_frame.gui.Draw(); }
void GamePasses::GlobalAnimations() {
  g_frame.globalAnimations.DrawScreen();
  // reload is set only for --watch runs. Otherwise only the animations draw.
  if (reload) reload->DrawNotice();  // the last thing drawn
}
void GamePasses::Developer() {
  // The overlay is drawn only when it is shown and a device exists.
  if (g_frame.dev.Shown())
    if (gfx::Device* device = RenderDevice()) g_frame.dev.Draw(*device);
}
