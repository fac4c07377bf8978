// What the world's commands act on without owning it: the Scene's border and the
// Frame's player resources. The app binds them once at start-up (app/bind.cpp).
// Unbound, the commands do nothing, the variables read 0 and the border check finds
// every position inside.
#pragma once

struct SceneBorder;
struct PlayerResources;

namespace world {

struct Binding {
  SceneBorder* border = nullptr;
  PlayerResources* player = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace world
