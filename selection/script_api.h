// The SelectionBox. entries of the script API.
#pragma once
#include "script/api_handlers.h"

namespace selection {
const script_api::HandlerTable& ScriptApi();
}  // namespace selection
