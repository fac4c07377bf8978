// The "Sky." family of the script API (renderer entries served by the scene effects).
#pragma once
#include "script/api_handlers.h"

class CCamera;
class CSky;
class CObject3DData;

namespace scenefx {

const script_api::HandlerTable& SkyApi();

// What the scene effects act on without owning it: the scene's sky, the object types
// Sky.Init looks in, and the camera the sky is culled by. The app binds them at start-up
// (app/bind.cpp); unbound, the Sky commands do nothing and Sky.CullByCamera reads 0.
struct SkyBinding {
  CSky* sky = nullptr;
  CObject3DData* types = nullptr;
  const CCamera* camera = nullptr;
};
void BindSky(const SkyBinding& binding);
const SkyBinding& BoundSky();

}  // namespace scenefx
