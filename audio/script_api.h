// The audio entries of the script API.
#pragma once
#include "script/api_handlers.h"

namespace audio {
const script_api::HandlerTable& ScriptApi();
}  // namespace audio
