// The renderer's script commands: ChangeBackGroundColor and the "Camera." and "Fog."
// families, bound through the script API's handler tables.
#pragma once
#include "script/api_handlers.h"

class CCamera;
class CFog;

namespace render {

const script_api::HandlerTable& ScriptApi();

// What the commands act on without owning it: the scene's camera and fog. The app binds
// them at start-up (app/bind.cpp); unbound, the camera and fog commands do nothing and
// the map commands leave the results alone.
struct Binding {
  CCamera* camera = nullptr;
  CFog* fog = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace render
