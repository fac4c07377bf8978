// The input entries of the script API: key and joystick value functions, key filters.
#pragma once
#include "script/api_handlers.h"

namespace input {
const script_api::HandlerTable& ScriptApi();
}  // namespace input
