// The renderer's script commands: ChangeBackGroundColor and the "Camera." and "Fog."
// families, bound through the script API's handler tables.
#pragma once
#include "script/api_handlers.h"

class CCamera;
class CFog;
class LightManager;

namespace render {

const script_api::HandlerTable& ScriptApi();
// The scene's camera and fog the commands act on; the app sets them when it builds the
// scene. Without them the camera and fog commands do nothing (map commands write 0).
void BindScene(CCamera* camera, CFog* fog);
// The scene's lights the "Lights." commands act on; without them they do nothing.
void BindLights(LightManager* lights);

}  // namespace render
