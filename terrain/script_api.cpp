/*
 * Registers the "Terrain." script commands, variables and ground-height function; each one
 * forwards to the terrain held in the single binding of this file. Every entry looks up the bound
 * terrain when it is called, not when the table is built. So Bind may run before or after
 * ScriptApi is first taken, and an unbound entry does nothing, reads 0 or returns kNoGround. The
 * speed, height and sideways-offset entries share one template, chosen by a pointer to the
 * interpolator member.
 */
#include "terrain/script_api.h"

#include "math/color.h"
#include "script/handler_glue.h"
#include "terrain/height_terrain.h"

namespace terrain {
namespace {

using script_glue::Arg;
using script_glue::IntArg;
using script_glue::NumberCommand;
using script_glue::Numbers;

// The one binding every entry reads; Bind copies into it, so later edits to the caller's own
// Binding are not seen.
Binding g_bound;

CHeightTerrain* Terrain() { return g_bound.terrain; }

void LoadFromFile(TScriptArg* s, int) {
  if (CHeightTerrain* t = Terrain()) t->LoadFromFile(s[0].text);
}
void DisableLoop(TScriptArg* s, int) {
  if (CHeightTerrain* t = Terrain()) t->DisableLoop(s[0].text);
}
void Start(Numbers) {
  if (CHeightTerrain* t = Terrain()) t->Start();
}
void Stop(Numbers) {
  if (CHeightTerrain* t = Terrain()) t->Stop();
}

// mode, target, steps, gain, maximum speed, maximum acceleration.
template <ScalarInterpolator CHeightTerrain::*Value>
void Change(Numbers a) {
  CHeightTerrain* t = Terrain();
  if (!t) return;
  ScalarInterpolator& v = t->*Value;
  // Mode 0 sets the value at once, 1 starts a linear move over steps, 2 starts a chase using gain,
  // maximum speed and maximum acceleration; any other mode changes nothing. For example, a speed
  // change with mode 1, target 5 and steps 30 starts a 30-step linear move to 5.
  const int mode = IntArg(a, 0), steps = IntArg(a, 2);
  if (mode == 0) v.Set(Arg(a, 1));
  else if (mode == 1) v.StartLinear(Arg(a, 1), steps);
  else if (mode == 2) v.StartChase(Arg(a, 1), Arg(a, 3), Arg(a, 4), Arg(a, 5), steps);
}

// The member pointer picks the diffuse, ambient, specular or emissive channel. Start resets the
// material to the default, so a colour set before Terrain.Start is replaced.
template <Color4 gfx::Material::*Channel>
void ChangeColor(Numbers a) {
  if (CHeightTerrain* t = Terrain()) t->material.*Channel = FromScript(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3));
}

void ChangeSpecularPower(Numbers a) {
  if (CHeightTerrain* t = Terrain()) t->material.power = Arg(a, 0);
}

template <ScalarInterpolator CHeightTerrain::*Value>
float Get() {
  // Reads the interpolator's present value, which may still be moving toward a target set by
  // Change.
  return Terrain() ? (Terrain()->*Value).value : 0.0f;
}
template <ScalarInterpolator CHeightTerrain::*Value>
void Set(float v) {
  if (CHeightTerrain* t = Terrain()) (t->*Value).Set(v);
}

// a[0] is x and a[1] is z; with no terrain bound the result equals the no-tile answer, kNoGround.
float GetHeightAtPoint(const float* args, int count) {
  const script_glue::FunctionArgs a(args, count);
  return Terrain() ? Terrain()->GetHeightAtPoint(a[0], a[1]) : CHeightTerrain::kNoGround;
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Terrain.LoadFromFile", &LoadFromFile},
    {"Terrain.Start", &NumberCommand<&Start, 0>},
    {"Terrain.Stop", &NumberCommand<&Stop, 0>},
    {"Terrain.ChangeSpeed", &NumberCommand<&Change<&CHeightTerrain::speed>, 6>},
    {"Terrain.ChangeOffsetX", &NumberCommand<&Change<&CHeightTerrain::offsetX>, 6>},
    {"Terrain.ChangeHeight", &NumberCommand<&Change<&CHeightTerrain::height>, 6>},
    {"Terrain.DisableLoop", &DisableLoop},
    {"Terrain.ChangeDiffuseColor", &NumberCommand<&ChangeColor<&gfx::Material::diffuse>, 4>},
    {"Terrain.ChangeAmbientColor", &NumberCommand<&ChangeColor<&gfx::Material::ambient>, 4>},
    {"Terrain.ChangeSpecularColor", &NumberCommand<&ChangeColor<&gfx::Material::specular>, 4>},
    {"Terrain.ChangeEmissiveColor", &NumberCommand<&ChangeColor<&gfx::Material::emissive>, 4>},
    {"Terrain.ChangeSpecularPower", &NumberCommand<&ChangeSpecularPower, 1>},
};

// Each variable pairs a reader with a writer; writing calls Set, the same call as mode 0 of the
// Change commands.
const script_api::VariableHandlerEntry kVariables[] = {
    {"Terrain.Speed", &Get<&CHeightTerrain::speed>, &Set<&CHeightTerrain::speed>},
    {"Terrain.Height", &Get<&CHeightTerrain::height>, &Set<&CHeightTerrain::height>},
    {"Terrain.Offsetx", &Get<&CHeightTerrain::offsetX>, &Set<&CHeightTerrain::offsetX>},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"Terrain.GetHeightAtPoint", &GetHeightAtPoint},
};

}  // namespace

void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }

const script_api::HandlerTable& ScriptApi() {
  // A function-local static, built on the first call; every later call returns the same table.
  static const script_api::HandlerTable table{script_api::Owner::Terrain, kCommands, kVariables, kFunctions};
  return table;
}

}  // namespace terrain
