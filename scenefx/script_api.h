// The "Sky." family of the script API (renderer entries served by the scene effects).
#pragma once
#include "script/api_handlers.h"

class CSky;
class CObject3DData;

namespace scenefx {

const script_api::HandlerTable& ScriptApi();
// The scene's sky and the object types Sky.Init looks in; without them the commands do
// nothing and Sky.CullByCamera reads 0.
void BindSky(CSky* sky, CObject3DData* types);

}  // namespace scenefx
