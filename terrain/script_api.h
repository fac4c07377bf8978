// The "Terrain." script commands, variables and the ground-height function.
#pragma once
#include "script/api_handlers.h"

class CHeightTerrain;

namespace terrain {

const script_api::HandlerTable& ScriptApi();
// The scene's terrain the entries act on; without one commands do nothing, variables
// read 0 and the ground height is -1e10.
void BindScene(CHeightTerrain* terrain);

}  // namespace terrain
