// The GUI. and SUI. entries of the script API.
#pragma once
#include "script/api_handlers.h"

namespace gui {
const script_api::HandlerTable& ScriptApi();
}  // namespace gui
