// The scene lifecycle commands and the scene data commands, carried out on g_scene.
#pragma once
#include "script/api_handlers.h"

namespace scene_api {
const script_api::HandlerTable& ScriptApi();
}  // namespace scene_api
