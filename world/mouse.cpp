/*
 * Turns screen clicks into formation commands. PickUnit finds the active unit nearest the click on
 * screen. LeftClick uses it to select one side-1 formation, and RightClick sends the selected
 * formations either at a side-2 unit or to a ground point. Each command goes through Tell, which
 * fills the shared event arguments and raises OnCommand at once, so the arguments must be written
 * right before each raise.
 */
#include "world/mouse.h"

#include <limits>

#include "render/camera.h"
#include "world/binding.h"
#include "world/formation_lists.h"
#include "world/id_handle.h"
#include "world/object_events.h"

namespace world {

namespace {

// Writes the values into event arguments 0, 1, 2 ... in order and raises OnCommand with that many,
// e.g. {10200, x, z} gives three arguments.
void Tell(Formation& f, std::initializer_list<float> values) {
  int i = 0;
  for (float v : values) SetArgNumber(i++, v);
  f.Raise(kOnCommand, ArgValues(i));
}

}  // namespace

CUnit* PickUnit(const CCamera& camera, const FormationList& list, bool onlySelectable, float x, float y,
                float radius) {
  CUnit* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& f : list) {
    if (onlySelectable && !f->mouseSelectable) continue;
    for (CUnit& u : f->units) {
      if (!u.active) continue;
      const Vector2 s = camera.MapToScreen(u.Position());
      const float d2 = (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y);
      // Strict less-than keeps the earlier unit when two are at the same distance.
      if (d2 < bestDistance) {
        bestDistance = d2;
        best = &u;
      }
    }
  }
  // Squared distances are compared throughout and the radius is squared only here, e.g. radius 20
  // accepts a d2 up to 400; with no active unit bestDistance stays infinite and null is returned.
  return bestDistance <= radius * radius ? best : nullptr;
}

void LeftClick(float x, float y) {
  const Binding& b = Bound();
  if (!b.camera || !b.side1) return;
  CUnit* u = PickUnit(*b.camera, *b.side1, true, x, y, kLeftPickRadius);
  if (!u) return;
  Formation& f = *u->formation;
  Tell(f, {10100, static_cast<float>(u->slot)});
  // assign(1, id) replaces the whole selection with this one formation.
  if (b.selected) b.selected->assign(1, f.id);
}

void RightClick(float x, float y) {
  const Binding& b = Bound();
  if (!b.camera || !b.selected || b.selected->empty()) return;
  if (CUnit* u = b.side2 ? PickUnit(*b.camera, *b.side2, false, x, y, kRightPickRadius) : nullptr) {
    const float handle = IdToHandle(u->id);
    for (std::int32_t id : *b.selected)
      if (Formation* f = FindFormationById(id)) Tell(*f, {10300, handle});
    return;
  }
  // Mean position of the selected formations still found; IDs that no longer resolve add nothing
  // and are not counted.
  Vector3 centre;
  int found = 0;
  for (std::int32_t id : *b.selected)
    if (Formation* f = FindFormationById(id)) {
      centre += f->position.Position();
      ++found;
    }
  if (found == 0) return;
  centre *= 1.0f / static_cast<float>(found);
  // The click is projected onto the horizontal plane at the group's mean height, and each
  // formation gets that point plus its own offset from the mean, e.g. mean x 10, formation x 12
  // and clicked x 50 send x 52.
  const Vector3 p = b.camera->MapScreenToPlaneY(x, y, centre.y);
  for (std::int32_t id : *b.selected)
    if (Formation* f = FindFormationById(id))
      Tell(*f, {10200, f->position.Position().x + p.x - centre.x, f->position.Position().z + p.z - centre.z});
}

}  // namespace world
