#include "scenefx/script_api.h"

#include "model/object3d_list.h"
#include "scenefx/sky.h"

namespace scenefx {
namespace {

CSky* g_sky = nullptr;
CObject3DData* g_types = nullptr;

// An unknown type name changes nothing.
void Init(TScriptArg* s, int) {
  if (!g_sky || !g_types) return;
  if (TObject3DComplex* t = g_types->Find(s[0].text)) g_sky->Init(t, s[1].number);
}
void Select(TScriptArg*, int) {
  if (g_sky) g_sky->Select();
}
void Enable(TScriptArg*, int) {
  if (g_sky) g_sky->enabled = true;
}
void Disable(TScriptArg*, int) {
  if (g_sky) g_sky->enabled = false;
}
float CullByCamera() { return g_sky && g_sky->cullByCamera ? 1.0f : 0.0f; }
void SetCullByCamera(float v) {
  if (g_sky) g_sky->cullByCamera = v != 0.0f;
}

}  // namespace

void BindSky(CSky* sky, CObject3DData* types) {
  g_sky = sky;
  g_types = types;
}

const script_api::HandlerTable& ScriptApi() {
  static const script_api::CommandHandlerEntry kCommands[] = {
      {"Sky.Init", &Init}, {"Sky.Select", &Select}, {"Sky.Enable", &Enable}, {"Sky.Disable", &Disable}};
  static const script_api::VariableHandlerEntry kVariables[] = {{"Sky.CullByCamera", &CullByCamera, &SetCullByCamera}};
  static const script_api::HandlerTable table{script_api::Owner::Render, kCommands, kVariables, {}};
  return table;
}

}  // namespace scenefx
