// The effects' script commands: the "GAnim2D." family on the global animation set,
// AnimManager.SetViewPortFilter on the scene's set and the "OE." family on the scene's
// overlay effects (what they act on is bound in effects/binding.h).
#pragma once
#include "script/api_handlers.h"

namespace effects {

const script_api::HandlerTable& ScriptApi();

}  // namespace effects
