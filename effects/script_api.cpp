#include "effects/script_api.h"

#include "effects/animation.h"

namespace effects {
namespace {

CAnimationSet* g_sceneAnimations = nullptr;
CAnimationSet* g_globalAnimations = nullptr;

void GlobalLoadFromDir(TScriptArg* s, int) {
  if (g_globalAnimations) g_globalAnimations->LoadFromDir(s[0].text, s[1].text);
}

// GAnim2D.Emit(name, x, y, vx, vy): on the virtual screen, z 0.
void GlobalEmit(TScriptArg* s, int) {
  if (!g_globalAnimations) return;
  const CAnimationDefinition* a = g_globalAnimations->Find(s[0].text);
  g_globalAnimations->Emit(a, {s[1].number, s[2].number, 0}, {s[3].number, s[4].number, 0});
}

// The whole global set goes, not only its live sprites.
void GlobalClear(TScriptArg*, int) {
  if (g_globalAnimations) g_globalAnimations->Release();
}

void SetViewPortFilter(TScriptArg* s, int) {
  if (g_sceneAnimations) g_sceneAnimations->viewFilter = s[0].number != 0;
}

}  // namespace

void BindAnimations(CAnimationSet* scene, CAnimationSet* global) {
  g_sceneAnimations = scene;
  g_globalAnimations = global;
}

const script_api::HandlerTable& ScriptApi() {
  static const script_api::CommandHandlerEntry commands[] = {
      {"GAnim2D.LoadFromDir", &GlobalLoadFromDir},
      {"GAnim2D.Emit", &GlobalEmit},
      {"GAnim2D.Clear", &GlobalClear},
      {"AnimManager.SetViewPortFilter", &SetViewPortFilter},
  };
  static const script_api::HandlerTable table{script_api::Owner::Effects, commands, {}, {}};
  return table;
}

}  // namespace effects
