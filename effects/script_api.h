// The effects' script commands: the "GAnim2D." family on the global animation set,
// AnimManager.SetViewPortFilter on the scene's set and the "OE." family on the scene's
// overlay effects, bound through the script API's handler tables.
#pragma once
#include "script/api_handlers.h"

namespace effects {

class CAnimationSet;
class COverlayManager;

const script_api::HandlerTable& ScriptApi();
// The sets the commands act on; the app binds them when it builds Frame and Scene.
// Without them the commands do nothing.
void Bind(CAnimationSet* sceneAnimations, CAnimationSet* globalAnimations, COverlayManager* overlays);

}  // namespace effects
