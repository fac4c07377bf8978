// The "Terrain." script commands, variables and the ground-height function.
#pragma once
#include "script/api_handlers.h"

class CHeightTerrain;

namespace terrain {

const script_api::HandlerTable& ScriptApi();

// What the entries act on without owning it: the scene's terrain. The app binds it at
// start-up (app/bind.cpp); unbound, the commands do nothing, the variables read 0 and the
// ground height is -1e10.
struct Binding {
  CHeightTerrain* terrain = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace terrain
