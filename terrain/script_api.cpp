#include "terrain/script_api.h"

#include "math/color.h"
#include "script/script_number.h"
#include "terrain/height_terrain.h"

namespace terrain {
namespace {

CHeightTerrain* g_terrain = nullptr;

void LoadFromFile(TScriptArg* s, int) {
  if (g_terrain) g_terrain->LoadFromFile(s[0].text);
}
void Start(TScriptArg*, int) {
  if (g_terrain) g_terrain->Start();
}
void Stop(TScriptArg*, int) {
  if (g_terrain) g_terrain->Stop();
}
void DisableLoop(TScriptArg* s, int) {
  if (g_terrain) g_terrain->DisableLoop(s[0].text);
}

// mode, target, steps, gain, maximum speed, maximum acceleration.
template <ScalarInterpolator CHeightTerrain::*Value>
void Change(TScriptArg* s, int) {
  if (!g_terrain) return;
  ScalarInterpolator& v = g_terrain->*Value;
  const int mode = world::ToInt(s[0].number), steps = world::ToInt(s[2].number);
  const float target = s[1].number;
  if (mode == 0) v.Set(target);
  else if (mode == 1) v.StartLinear(target, steps);
  else if (mode == 2) v.StartChase(target, s[3].number, s[4].number, s[5].number, steps);
}

template <Color4 gfx::Material::*Channel>
void ChangeColor(TScriptArg* s, int) {
  if (g_terrain) g_terrain->material.*Channel = FromScript(s[0].number, s[1].number, s[2].number, s[3].number);
}

void ChangeSpecularPower(TScriptArg* s, int) {
  if (g_terrain) g_terrain->material.power = s[0].number;
}

template <ScalarInterpolator CHeightTerrain::*Value>
float Get() {
  return g_terrain ? (g_terrain->*Value).value : 0.0f;
}
template <ScalarInterpolator CHeightTerrain::*Value>
void Set(float v) {
  if (g_terrain) (g_terrain->*Value).Set(v);
}

float GetHeightAtPoint(const float* args, int count) {
  if (!g_terrain) return CHeightTerrain::kNoGround;
  return g_terrain->GetHeightAtPoint(args[0], count >= 2 ? args[1] : 0.0f);
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Terrain.LoadFromFile", &LoadFromFile},
    {"Terrain.Start", &Start},
    {"Terrain.Stop", &Stop},
    {"Terrain.ChangeSpeed", &Change<&CHeightTerrain::speed>},
    {"Terrain.ChangeOffsetX", &Change<&CHeightTerrain::offsetX>},
    {"Terrain.ChangeHeight", &Change<&CHeightTerrain::height>},
    {"Terrain.DisableLoop", &DisableLoop},
    {"Terrain.ChangeDiffuseColor", &ChangeColor<&gfx::Material::diffuse>},
    {"Terrain.ChangeAmbientColor", &ChangeColor<&gfx::Material::ambient>},
    {"Terrain.ChangeSpecularColor", &ChangeColor<&gfx::Material::specular>},
    {"Terrain.ChangeEmissiveColor", &ChangeColor<&gfx::Material::emissive>},
    {"Terrain.ChangeSpecularPower", &ChangeSpecularPower},
};

const script_api::VariableHandlerEntry kVariables[] = {
    {"Terrain.Speed", &Get<&CHeightTerrain::speed>, &Set<&CHeightTerrain::speed>},
    {"Terrain.Height", &Get<&CHeightTerrain::height>, &Set<&CHeightTerrain::height>},
    {"Terrain.Offsetx", &Get<&CHeightTerrain::offsetX>, &Set<&CHeightTerrain::offsetX>},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Terrain.GetHeightAtPoint", &GetHeightAtPoint},
};

}  // namespace

void BindScene(CHeightTerrain* terrain) { g_terrain = terrain; }

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::Terrain, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace terrain
