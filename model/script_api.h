// The "Object." family of the script API, bound through the handler tables.
#pragma once
#include "script/api_handlers.h"

namespace model {
const script_api::HandlerTable& ScriptApi();
}  // namespace model
