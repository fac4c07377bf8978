/*
 * Serves the Sky script entries against the sky, type list and camera last passed to BindSky.
 * Every handler checks the binding first, so unbound calls do nothing and Sky.CullByCamera reads
 * 0.
 */
#include "scenefx/sky_api.h"

#include "model/object3d_list.h"
#include "scenefx/sky.h"

namespace scenefx {
namespace {

SkyBinding g_bound;

// An unknown type name changes nothing.
void Init(TScriptArg* s, int) {
  if (!g_bound.sky || !g_bound.types) return;
  // Both the sky and the type list must be bound; s[1] is the scale passed on to CSky::Init.
  if (TObject3DComplex* t = g_bound.types->Find(s[0].text)) g_bound.sky->Init(t, s[1].number);
}
void Select(TScriptArg*, int) {
  if (g_bound.sky) g_bound.sky->Select();
}
void Enable(TScriptArg*, int) {
  // Only the flag changes: if Select ran while the sky was disabled, nothing stays current until
  // Select runs again.
  if (g_bound.sky) g_bound.sky->enabled = true;
}
void Disable(TScriptArg*, int) {
  if (g_bound.sky) g_bound.sky->enabled = false;
}
float CullByCamera() { return g_bound.sky && g_bound.sky->cullByCamera ? 1.0f : 0.0f; }
void SetCullByCamera(float v) {
  if (g_bound.sky) g_bound.sky->cullByCamera = v != 0.0f;
}

}  // namespace

void BindSky(const SkyBinding& binding) { g_bound = binding; }
const SkyBinding& BoundSky() { return g_bound; }

// Function statics, so the spans held by the table stay valid for the whole run.
const script_api::HandlerTable& SkyApi() {
  static const script_api::CommandHandlerEntry kCommands[] = {
      {"Sky.Init", &Init}, {"Sky.Select", &Select}, {"Sky.Enable", &Enable}, {"Sky.Disable", &Disable}};
  static const script_api::VariableHandlerEntry kVariables[] = {{"Sky.CullByCamera", &CullByCamera, &SetCullByCamera}};
  static const script_api::HandlerTable table{script_api::Owner::Render, kCommands, kVariables, {}};
  return table;
}

}  // namespace scenefx
