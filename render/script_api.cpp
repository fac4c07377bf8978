/*
 * Maps script command names to handlers that pass their numbers on to render_cmd functions, which
 * act on the renderer or on the camera and fog held in one file-wide binding. ScriptApi builds the
 * table once, on its first call, as a function-local static. Each entry pairs a name with a
 * NumberCommand made from a handler and a count. The camera and fog handlers read the binding at
 * each call, not when the table is built. So a later Bind retargets commands that are already
 * registered, and while nothing is bound they do nothing.
 */
#include "render/script_api.h"

#include "render/camera.h"
#include "render/fog.h"
#include "render/render_commands.h"
#include "render/renderer.h"
#include "script/handler_glue.h"

namespace render {
namespace {

using script_glue::NumberCommand;
using script_glue::Numbers;

// Filled only by Bind and read at every command, so clearing it makes the camera and fog commands
// silent without touching the table.
Binding g_bound;

// Acts on the global renderer rather than on the binding, and drops the call while there is no
// renderer.
void ChangeBackGroundColor(Numbers a, int count) {
  // The fifth slot (frames) is read even when the call gave fewer arguments.
  if (g_pD3DRenderer) render_cmd::ChangeBackGroundColor(*g_pD3DRenderer, a, count);
}

// The template parameter picks the render_cmd function, so each table entry gets its own plain
// function to hand to NumberCommand.
template <void (*F)(CCamera&, render_cmd::Args)>
void Camera(Numbers a) {
  if (g_bound.camera) F(*g_bound.camera, a);
}

template <void (*F)(CFog&, render_cmd::Args)>
void Fog(Numbers a) {
  if (g_bound.fog) F(*g_bound.fog, a);
}

// Enable and Disable are registered with a count of 0, so the numbers are ignored.
template <void (*F)(CFog&)>
void FogSwitch(Numbers) {
  if (g_bound.fog) F(*g_bound.fog);
}

void Map3DPositionToScreen(Numbers a) {
  // While unbound, Results is never called, so nothing is written back to the script.
  if (g_bound.camera) render_cmd::CameraMap3DPositionToScreen(*g_bound.camera, a, script_glue::Results(2));
}

void MapScreenCoordTo3DByYPlane(Numbers a) {
  if (g_bound.camera) render_cmd::CameraMapScreenCoordTo3DByYPlane(*g_bound.camera, a, script_glue::Results(3));
}

}  // namespace

void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }

const script_api::HandlerTable& ScriptApi() {
  using namespace render_cmd;
  static const script_api::CommandHandlerEntry commands[] = {
      {"ChangeBackGroundColor", &NumberCommand<&ChangeBackGroundColor, 5>},
      {"Fog.Enable", &NumberCommand<&FogSwitch<FogEnable>, 0>},
      {"Fog.Disable", &NumberCommand<&FogSwitch<FogDisable>, 0>},
      {"Fog.ChangeColor", &NumberCommand<&Fog<FogChangeColor>, 5>},
      {"Fog.ChangeDistanceNear", &NumberCommand<&Fog<FogChangeDistanceNear>, 2>},
      {"Fog.ChangeDistanceFar", &NumberCommand<&Fog<FogChangeDistanceFar>, 2>},
      {"Camera.ChangePosition", &NumberCommand<&Camera<CameraChangePosition>, 8>},
      {"Camera.ChangeLookAt", &NumberCommand<&Camera<CameraChangeLookAt>, 8>},
      {"Camera.ChangeRollAngle", &NumberCommand<&Camera<CameraChangeRollAngle>, 6>},
      {"Camera.Shake", &NumberCommand<&Camera<CameraShake>, 2>},
      {"Camera.ChangeRangeFar", &NumberCommand<&Camera<CameraChangeRangeFar>, 1>},
      {"Camera.ChangeRangeNear", &NumberCommand<&Camera<CameraChangeRangeNear>, 1>},
      {"Camera.ChangeViewAngle", &NumberCommand<&Camera<CameraChangeViewAngle>, 6>},
      {"Camera.Map3DPositionToScreen", &NumberCommand<&Map3DPositionToScreen, 3>},
      {"Camera.MapScreenCoordTo3DByYPlane", &NumberCommand<&MapScreenCoordTo3DByYPlane, 3>},
  };
  // Built on the first call and returned by reference, so callers may keep it; the two braced
  // members stay default-constructed.
  static const script_api::HandlerTable table{script_api::Owner::Render, commands, {}, {}};
  return table;
}

}  // namespace render
