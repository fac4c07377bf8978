#include "render/script_api.h"

#include "render/camera.h"
#include "render/fog.h"
#include "render/lights.h"
#include "render/render_commands.h"
#include "render/renderer.h"
#include "script/expr/variables.h"
#include "script/script_number.h"

namespace render {
namespace {

CCamera* g_camera = nullptr;
CFog* g_fog = nullptr;
LightManager* g_lights = nullptr;

// The first n slot numbers of a call. The slots are the command's own, so those a call
// leaves out still hold the previous call's values.
template <int N>
struct Numbers {
  float v[N] = {};
  explicit Numbers(const TScriptArg* s) {
    for (int i = 0; i < N; ++i) v[i] = s[i].number;
  }
  render_cmd::Args Span() const { return {v, N}; }
};

std::span<float> Results(int n) { return {expr::results.data(), static_cast<size_t>(n)}; }

void ChangeBackGroundColor(TScriptArg* s, int count) {
  if (!g_pD3DRenderer) return;
  // The fifth slot (frames) is read even when the call gave fewer arguments.
  render_cmd::ChangeBackGroundColor(*g_pD3DRenderer, Numbers<5>(s).Span(), count);
}

template <void (*F)(CCamera&, render_cmd::Args), int N>
void Camera(TScriptArg* s, int) {
  if (g_camera) F(*g_camera, Numbers<N>(s).Span());
}

template <void (*F)(CFog&, render_cmd::Args), int N>
void Fog(TScriptArg* s, int) {
  if (g_fog) F(*g_fog, Numbers<N>(s).Span());
}

void Map3DPositionToScreen(TScriptArg* s, int) {
  if (g_camera) render_cmd::CameraMap3DPositionToScreen(*g_camera, Numbers<3>(s).Span(), Results(2));
}

void MapScreenCoordTo3DByYPlane(TScriptArg* s, int) {
  if (g_camera) render_cmd::CameraMapScreenCoordTo3DByYPlane(*g_camera, Numbers<3>(s).Span(), Results(3));
}

void FogEnable(TScriptArg*, int) {
  if (g_fog) render_cmd::FogEnable(*g_fog);
}

void FogDisable(TScriptArg*, int) {
  if (g_fog) render_cmd::FogDisable(*g_fog);
}

// Lights: index, type, mode and frames are truncated; colours arrive as 0..255.
using world::ToInt;

void LightsCreate(TScriptArg* s, int) {
  if (g_lights) g_lights->Create(ToInt(s[0].number), ToInt(s[1].number));
}
void LightsTurnOn(TScriptArg* s, int) {
  if (g_lights) g_lights->TurnOn(ToInt(s[0].number));
}
void LightsTurnOff(TScriptArg* s, int) {
  if (g_lights) g_lights->TurnOff(ToInt(s[0].number));
}

template <void (LightManager::*F)(int, int, const Color4&, int, float)>
void LightsColor(TScriptArg* s, int) {
  if (!g_lights) return;
  Numbers<8> a(s);
  (g_lights->*F)(ToInt(a.v[0]), ToInt(a.v[1]), FromScript(a.v[2], a.v[3], a.v[4], a.v[5]), ToInt(a.v[6]), a.v[7]);
}

template <void (LightManager::*F)(int, int, const Vector3&, int, float, float, float)>
void LightsPoint(TScriptArg* s, int) {
  if (!g_lights) return;
  Numbers<9> a(s);
  (g_lights->*F)(ToInt(a.v[0]), ToInt(a.v[1]), {a.v[2], a.v[3], a.v[4]}, ToInt(a.v[5]), a.v[6], a.v[7], a.v[8]);
}

void LightsChangeRange(TScriptArg* s, int) {
  if (!g_lights) return;
  Numbers<7> a(s);
  g_lights->ChangeRange(ToInt(a.v[0]), ToInt(a.v[1]), a.v[2], ToInt(a.v[3]), a.v[4], a.v[5], a.v[6]);
}

void LightsChangeAttenuation(TScriptArg* s, int) {
  if (g_lights) g_lights->ChangeAttenuation(ToInt(s[0].number), s[1].number, s[2].number, s[3].number);
}

}  // namespace

void BindLights(LightManager* lights) { g_lights = lights; }

void BindScene(CCamera* camera, CFog* fog) {
  g_camera = camera;
  g_fog = fog;
}

const script_api::HandlerTable& ScriptApi() {
  using namespace render_cmd;
  static const script_api::CommandHandlerEntry commands[] = {
      {"ChangeBackGroundColor", &ChangeBackGroundColor},
      {"Fog.Enable", &FogEnable},
      {"Fog.Disable", &FogDisable},
      {"Fog.ChangeColor", &Fog<FogChangeColor, 5>},
      {"Fog.ChangeDistanceNear", &Fog<FogChangeDistanceNear, 2>},
      {"Fog.ChangeDistanceFar", &Fog<FogChangeDistanceFar, 2>},
      {"Camera.ChangePosition", &Camera<CameraChangePosition, 8>},
      {"Camera.ChangeLookAt", &Camera<CameraChangeLookAt, 8>},
      {"Camera.ChangeRollAngle", &Camera<CameraChangeRollAngle, 6>},
      {"Camera.Shake", &Camera<CameraShake, 2>},
      {"Camera.ChangeRangeFar", &Camera<CameraChangeRangeFar, 1>},
      {"Camera.ChangeRangeNear", &Camera<CameraChangeRangeNear, 1>},
      {"Camera.ChangeViewAngle", &Camera<CameraChangeViewAngle, 6>},
      {"Camera.Map3DPositionToScreen", &Map3DPositionToScreen},
      {"Camera.MapScreenCoordTo3DByYPlane", &MapScreenCoordTo3DByYPlane},
      {"Lights.Create", &LightsCreate},
      {"Lights.TurnOn", &LightsTurnOn},
      {"Lights.TurnOff", &LightsTurnOff},
      {"Lights.ChangeAmbient", &LightsColor<&LightManager::ChangeAmbient>},
      {"Lights.ChangeDiffuse", &LightsColor<&LightManager::ChangeDiffuse>},
      {"Lights.ChangeSpecular", &LightsColor<&LightManager::ChangeSpecular>},
      {"Lights.ChangePosition", &LightsPoint<&LightManager::ChangePosition>},
      {"Lights.ChangeLookAt", &LightsPoint<&LightManager::ChangeLookAt>},
      {"Lights.ChangeRange", &LightsChangeRange},
      {"Lights.ChangeAttenuation", &LightsChangeAttenuation},
  };
  static const script_api::HandlerTable table{script_api::Owner::Render, commands, {}, {}};
  return table;
}

}  // namespace render
