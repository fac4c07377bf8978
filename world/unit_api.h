// The script API of units and formations: the "Unit." and "Formation." families and the
// scene-level formation and unit commands, acting on the current unit and formation.
// The target finder's "TF." family is its own table.
#pragma once
#include "script/api_handlers.h"

namespace world {

const script_api::HandlerTable& UnitsApi();
const script_api::HandlerTable& TargetFinderApi();

}  // namespace world
