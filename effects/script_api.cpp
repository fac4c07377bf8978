#include "effects/script_api.h"

#include "effects/animation.h"
#include "effects/overlays.h"
#include "script/script_number.h"

namespace effects {
namespace {

CAnimationSet* g_sceneAnimations = nullptr;
CAnimationSet* g_globalAnimations = nullptr;
COverlayManager* g_overlays = nullptr;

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

// ---- "OE." commands: the effect named by the first argument, or nothing ----

COverlayEffect* Effect(const TScriptArg* s) { return g_overlays ? g_overlays->Find(s[0].text) : nullptr; }

void SetVertex(TScriptArg* s, int) {
  COverlayEffect* e = Effect(s);
  int corner = world::ToInt(s[1].number);
  if (e && corner >= 0 && corner < 4) e->corners[corner] = {s[2].number, s[3].number, s[4].number};
}

void SetVisible(TScriptArg* s, int) {
  if (COverlayEffect* e = Effect(s)) e->visible = s[1].number != 0;
}

void SwitchColor(TScriptArg* s, int) {
  COverlayEffect* e = Effect(s);
  if (!e) return;
  Color4 to = FromScript(s[2].number, s[3].number, s[4].number, s[5].number);
  int frames = world::ToInt(s[1].number);
  if (frames <= 0) e->colour.Set(to);
  else e->colour.StartLinearFromCurrent(to, frames);
}

void SetUVSpeed(TScriptArg* s, int) {
  if (COverlayEffect* e = Effect(s)) {
    e->uSpeed = s[1].number;
    e->vSpeed = s[2].number;
  }
}

// Types 1 to 4 pick layers 0 to 3; any other takes the effect out of every layer.
void ChangePositionType(TScriptArg* s, int) {
  COverlayEffect* e = Effect(s);
  if (!e) return;
  int type = world::ToInt(s[1].number);
  e->layer = type >= 1 && type <= 4 ? type - 1 : kNoLayer;
}

void ShootScreen(TScriptArg*, int) {
  if (g_overlays) g_overlays->ShootScreen();
}

}  // namespace

void Bind(CAnimationSet* sceneAnimations, CAnimationSet* globalAnimations, COverlayManager* overlays) {
  g_sceneAnimations = sceneAnimations;
  g_globalAnimations = globalAnimations;
  g_overlays = overlays;
}

const script_api::HandlerTable& ScriptApi() {
  static const script_api::CommandHandlerEntry commands[] = {
      {"GAnim2D.LoadFromDir", &GlobalLoadFromDir},
      {"GAnim2D.Emit", &GlobalEmit},
      {"GAnim2D.Clear", &GlobalClear},
      {"AnimManager.SetViewPortFilter", &SetViewPortFilter},
      {"OE.SetVertex", &SetVertex},
      {"OE.SetVisible", &SetVisible},
      {"OE.SwitchColor", &SwitchColor},
      {"OE.SetUVSpeed", &SetUVSpeed},
      {"OE.ChangePositionType", &ChangePositionType},
      {"OE.ShootScreen", &ShootScreen},
  };
  static const script_api::HandlerTable table{script_api::Owner::Effects, commands, {}, {}};
  return table;
}

}  // namespace effects
