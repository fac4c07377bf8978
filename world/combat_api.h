// The script entries of weapons, damage fields and features: their handler table.
#pragma once
#include "script/api_handlers.h"

namespace world {

const script_api::HandlerTable& CombatScriptApi();

}  // namespace world
