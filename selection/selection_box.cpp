/*
 * Tracks a left-button drag rectangle in virtual 640 x 480 coordinates and turns a long enough
 * drag into a formation selection. DragStart, DragMove and DragEnd move the corners. Step polls
 * the bound window's cursor each logic step and passes it to Update, which scales it and ends the
 * drag once the button is up. All outside state comes through the one Binding copy that Bind
 * stores.
 */
#include "selection/selection_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/keys.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/binding.h"
#include "world/formation_lists.h"
#include "world/object_events.h"

namespace selection {

namespace {
// Holds a copy of what Bind was last given; Bound and the members read it.
Binding g_binding;
}  // namespace

void SelectFormations(const ScreenBox& box, std::vector<std::int32_t>& selected) {
  selected.clear();
  const world::Binding& w = world::Bound();
  if (!w.side1 || !w.camera) return;
  // Each mouse-selectable side-1 formation in list order, at its first active unit
  // inside the box.
  for (const auto& f : *w.side1) {
    if (!f->mouseSelectable) continue;
    for (const CUnit& u : f->units) {
      if (!u.active) continue;
      const Vector2 s = w.camera->MapToScreen(u.Position());
      if (!box.Contains(s.x, s.y)) continue;
      if (selected.size() < kMaxSelected) selected.push_back(f->id);
      world::SetArgNumber(0, 10100);
      f->Raise(kOnCommand, world::ArgValues(1));
      // Only the first active unit inside the box counts, so each formation is listed and told at
      // most once; past kMaxSelected a formation is still told but not listed.
      break;
    }
  }
}

void CSelectionBox::SetEnable(bool on) {
  enabled = on;
  dragging = false;
}

void CSelectionBox::ChangeColor(float r, float g, float b, float a) { color = FromScript(r, g, b, a); }

void CSelectionBox::DragStart(int x, int y) {
  if (!enabled) return;
  x0 = x1 = x;
  y0 = y1 = y;
  dragging = true;
}

void CSelectionBox::DragMove(int x, int y) {
  if (!enabled || !dragging) return;
  x1 = x;
  y1 = y;
}

bool CSelectionBox::DragEnd(int x, int y) {
  if (!enabled || !dragging) return false;
  x1 = x;
  y1 = y;
  dragging = false;
  const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
  // The squares are taken in 64 bits so they cannot overflow; e.g. a drag of 9 by 12 gives 81 +
  // 144 = 225, exactly 15 pixels, which selects.
  if (dy * dy + dx * dx < 225) return false;  // shorter than 15 pixels: a click
  // Ordering the corners lets ScreenBox treat left/top as inside and right/bottom as outside.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (g_binding.selected) SelectFormations(ScreenBox{x0, y0, x1, y1}, *g_binding.selected);
  return true;
}

void CSelectionBox::Step() {
  if (!enabled || !dragging || !g_binding.window) return;
  int x = 0, y = 0;
  bool leftDown = false;
  if (!platform::GlobalCursor(*g_binding.window, x, y, leftDown)) return;
  Update(x, y, leftDown, g_binding.screenWidth, g_binding.screenHeight);
}

void CSelectionBox::Update(int windowX, int windowY, bool leftDown, int screenWidth, int screenHeight) {
  // A held button means the drag goes on; e.g. windowX 960 on a 1280-wide screen maps to 960 * 640
  // / 1280 = 480.
  if (!enabled || !dragging || leftDown || screenWidth <= 0 || screenHeight <= 0) return;
  const int vx = static_cast<int>(std::int64_t(windowX) * 640 / screenWidth);
  const int vy = static_cast<int>(std::int64_t(windowY) * 480 / screenHeight);
  DragEnd(vx, vy);
}

void CSelectionBox::Draw() const {
  gfx::Device* d = RenderDevice();
  if (!enabled || !dragging || !d) return;
  const std::uint32_t argb = ToArgb(color);
  const float l = float(x0), t = float(y0), r = float(x1), b = float(y1);
  const gfx::VertexPC v[4] = {{l, t, 0, argb}, {r, t, 0, argb}, {l, b, 0, argb}, {r, b, 0, argb}};
  // Two triangles, corners 0-1-2 and 2-1-3, cover the quad.
  static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
  d->SetTexture(0, gfx::Texture{});
  d->SetAlphaBlend(true);
  d->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  d->SetColorOp(gfx::StageOp::SelectDiffuse);
  d->SetAlphaOp(gfx::StageOp::SelectDiffuse);
  d->DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, v, 4, kIndices);
  // The stages go back to modulate so later textured draws are not left in diffuse-only mode.
  d->SetColorOp(gfx::StageOp::Modulate);
  d->SetAlphaOp(gfx::StageOp::Modulate);
}

void Bind(const Binding& binding) { g_binding = binding; }
const Binding& Bound() { return g_binding; }

}  // namespace selection
