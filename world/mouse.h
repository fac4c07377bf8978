// The scene's mouse clicks on units (virtual 640 x 480 coordinates): picking under the
// point, selecting with the left button and commanding the selected formations with the
// right one. Formations hear them as OnCommand 10100 (selected, slot), 10300 (a unit:
// its ID handle) and 10200 (a ground point: x, z).
#pragma once

class CUnit;
class CCamera;
class FormationList;

namespace world {

constexpr float kLeftPickRadius = 20;
constexpr float kRightPickRadius = 15;

// The unit of list nearest to (x, y) on the screen within radius; on equal distances
// the first in list and slot order. onlySelectable skips formations the mouse may not
// select.
CUnit* PickUnit(const CCamera& camera, const FormationList& list, bool onlySelectable, float x, float y,
                float radius);

// Left click: a picked side-1 unit's formation hears OnCommand(10100, slot from 0) and
// becomes the only selected one; nothing picked leaves the selection as it was.
void LeftClick(float x, float y);
// Right click: on a side-2 unit every selected formation hears OnCommand(10300, its ID
// handle); elsewhere each one still existing hears OnCommand(10200, x, z) of the clicked
// ground point moved by its offset from the group's mean position.
void RightClick(float x, float y);

}  // namespace world
