// The world's script handlers: Position, scene border and player resource entries.
#pragma once
#include "script/api_handlers.h"

namespace world {
const script_api::HandlerTable& ScriptApi();
}  // namespace world
