// What the effects' commands act on without owning it: the Scene's animation set and
// overlay effects and the Frame's global animation set. The app binds them once at
// start-up (app/bind.cpp). Unbound, the commands do nothing.
#pragma once

namespace effects {

class CAnimationSet;
class COverlayManager;

struct Binding {
  CAnimationSet* animations = nullptr;        // the scene's (AnimManager.SetViewPortFilter)
  CAnimationSet* globalAnimations = nullptr;  // GAnim2D
  COverlayManager* overlays = nullptr;        // OE
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace effects
