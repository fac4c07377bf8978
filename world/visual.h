// The 2D visual of a world object (unit, weapon, feature): a billboard instance that
// follows the object's position record. Its type belongs to the scene's billboard set,
// which scripts may release and reload at any time, so the type is looked up again by
// name whenever the set was released since it was found.
#pragma once
#include <string>

#include "effects/billboards.h"

struct PositionRecord;

namespace world {

struct BillboardVisual {
  // Binds the instance to owner and finds the type (none when the set lacks it).
  void Bind(const std::string& typeName, const PositionRecord* owner);
  // Finds the type again if the set was released since (call before stepping or
  // drawing the instance).
  void Refresh();

  effects::CBillboardInstance instance;
  std::string name;
  int generation = -1;
};

}  // namespace world
