#include "effects/script_api.h"

#include "effects/animation.h"
#include "effects/binding.h"
#include "effects/overlays.h"
#include "script/handler_glue.h"

namespace effects {
namespace {

using script_glue::Arg;
using script_glue::IntArg;
using script_glue::Numbers;

// ---- "GAnim2D.": the global set on the virtual screen ----

void GlobalLoadFromDir(TScriptArg* s, int) {
  if (CAnimationSet* set = Bound().globalAnimations) set->LoadFromDir(s[0].text, s[1].text);
}

// GAnim2D.Emit(name, x, y, vx, vy) at z 0.
void GlobalEmit(TScriptArg* s, int) {
  CAnimationSet* set = Bound().globalAnimations;
  if (!set) return;
  script_glue::SlotNumbers<5> n(s);
  Numbers a = n.Span();
  set->Emit(set->Find(s[0].text), {Arg(a, 1), Arg(a, 2), 0}, {Arg(a, 3), Arg(a, 4), 0});
}

// The whole global set goes, not only its live sprites.
void GlobalClear(TScriptArg*, int) {
  if (CAnimationSet* set = Bound().globalAnimations) set->Release();
}

void SetViewPortFilter(Numbers a) {
  if (CAnimationSet* set = Bound().animations) set->viewFilter = Arg(a, 0) != 0;
}

// ---- "OE.": the effect named by the first argument, or nothing ----

// Calls fn(effect, numbers after the name) when the name finds an effect.
template <void (*Fn)(COverlayEffect&, Numbers), int N>
void OnEffect(TScriptArg* s, int) {
  COverlayManager* oe = Bound().overlays;
  COverlayEffect* e = oe ? oe->Find(s[0].text) : nullptr;
  if (!e) return;
  script_glue::SlotNumbers<N + 1> n(s);
  Fn(*e, n.Span().subspan(1));
}

void SetVertex(COverlayEffect& e, Numbers a) {
  const int corner = IntArg(a, 0);
  if (corner >= 0 && corner < 4) e.corners[corner] = script_glue::PointArg(a, 1);
}

void SetVisible(COverlayEffect& e, Numbers a) { e.visible = Arg(a, 0) != 0; }

void SwitchColor(COverlayEffect& e, Numbers a) {
  const Color4 to = FromScript(Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4));
  const int frames = IntArg(a, 0);
  if (frames <= 0) e.colour.Set(to);
  else e.colour.StartLinearFromCurrent(to, frames);
}

void SetUVSpeed(COverlayEffect& e, Numbers a) {
  e.uSpeed = Arg(a, 0);
  e.vSpeed = Arg(a, 1);
}

// Types 1 to 4 pick layers 0 to 3; any other takes the effect out of every layer.
void ChangePositionType(COverlayEffect& e, Numbers a) {
  const int type = IntArg(a, 0);
  e.layer = type >= 1 && type <= 4 ? type - 1 : kNoLayer;
}

void ShootScreen(TScriptArg*, int) {
  if (COverlayManager* oe = Bound().overlays) oe->ShootScreen();
}

}  // namespace

const script_api::HandlerTable& ScriptApi() {
  static const script_api::CommandHandlerEntry commands[] = {
      {"GAnim2D.LoadFromDir", &GlobalLoadFromDir},
      {"GAnim2D.Emit", &GlobalEmit},
      {"GAnim2D.Clear", &GlobalClear},
      {"AnimManager.SetViewPortFilter", &script_glue::NumberCommand<&SetViewPortFilter, 1>},
      {"OE.SetVertex", &OnEffect<&SetVertex, 4>},
      {"OE.SetVisible", &OnEffect<&SetVisible, 1>},
      {"OE.SwitchColor", &OnEffect<&SwitchColor, 5>},
      {"OE.SetUVSpeed", &OnEffect<&SetUVSpeed, 2>},
      {"OE.ChangePositionType", &OnEffect<&ChangePositionType, 1>},
      {"OE.ShootScreen", &ShootScreen},
  };
  static const script_api::HandlerTable table{script_api::Owner::Effects, commands, {}, {}};
  return table;
}

}  // namespace effects
