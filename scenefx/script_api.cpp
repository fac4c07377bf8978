/*
 * Carries out the text box, shadow and bloom script entries against whatever Bind last stored.
 * Each handler checks its pointer first, so an unbound target turns commands into no-ops and
 * variables into 0. ScriptApi hands the commands and variables over as one Render-owned table,
 * built on the first call.
 */
#include "scenefx/script_api.h"

#include "render/renderer.h"
#include "scenefx/bloom.h"
#include "scenefx/shadow.h"
#include "scenefx/text_box.h"
#include "script/handler_glue.h"

namespace scenefx {
namespace {

using script_glue::Arg;
using script_glue::NumberCommand;
using script_glue::Numbers;

// Copied whole by Bind and read on every handler call, so a new binding takes effect at the next
// script call.
Binding g_bound;

// font name, left, top, right, bottom, a spare number, life.
void TextBoxCreate(TScriptArg* s, int) {
  CTextBox* box = g_bound.textBox;
  if (!box) return;
  CFontEntry* font = nullptr;
  // Without a renderer the font stays null and this 640 x 480 size makes Create's conversion leave
  // the edges unscaled.
  int w = 640, h = 480;
  if (g_pD3DRenderer) {
    font = g_pD3DRenderer->fonts.FindFont(s[0].text);
    w = g_pD3DRenderer->width;
    h = g_pD3DRenderer->height;
  }
  // s[5], the spare number, is skipped; s[6] is the life.
  box->Create(font, s[1].number, s[2].number, s[3].number, s[4].number, s[6].number, w, h);
}

// text, then red, green, blue, alpha when all four are given.
void TextBoxAdd(TScriptArg* s, int count) {
  CTextBox* box = g_bound.textBox;
  if (!box) return;
  // With fewer than five arguments any colour numbers are ignored; for example, a count of 3 still
  // gives opaque white.
  const Color4 color = count >= 5 ? FromScript(s[1].number, s[2].number, s[3].number, s[4].number) : Color4{1, 1, 1, 1};
  box->Add(s[0].text, color);
}

void TextBoxClear(Numbers) {
  if (g_bound.textBox) g_bound.textBox->Clear();
}

void ShadowSetLightVector(Numbers a, int count) {
  // The argument count goes along so that a call without a fourth argument always sets a
  // directional light.
  if (g_bound.shadow) g_bound.shadow->SetLightVector(Arg(a, 0), Arg(a, 1), Arg(a, 2), count, Arg(a, 3));
}

void ShadowSetProjectionPlane(Numbers a) {
  if (g_bound.shadow) g_bound.shadow->plane = {Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)};
}

float GetShadowEnable() { return g_bound.shadow && g_bound.shadow->enabled ? 1.0f : 0.0f; }
void SetShadowEnable(float v) {
  if (g_bound.shadow) g_bound.shadow->enabled = v != 0.0f;
}

void BloomOpen(Numbers) {
  if (g_bound.bloom && g_pD3DRenderer) g_bound.bloom->Open(*g_pD3DRenderer);
}

void BloomClose(Numbers) {
  if (g_bound.bloom) g_bound.bloom->Close();
}

// One getter and setter pair per Value, instantiated once for each Bloom row in kVariables.
template <CBloom::Value V>
float GetBloom() {
  return g_bound.bloom ? g_bound.bloom->Get(V) : 0.0f;
}
template <CBloom::Value V>
void SetBloom(float v) {
  if (g_bound.bloom) g_bound.bloom->Set(V, v);
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Bloom.Open", &NumberCommand<&BloomOpen, 0>},
    {"Bloom.Close", &NumberCommand<&BloomClose, 0>},
    {"Shadow.SetProjectionPlane", &NumberCommand<&ShadowSetProjectionPlane, 4>},
    {"Shadow.SetLightVector", &NumberCommand<&ShadowSetLightVector, 4>},
    {"TextBox.Create", &TextBoxCreate},
    {"TextBox.Add", &TextBoxAdd},
    {"TextBox.Clear", &NumberCommand<&TextBoxClear, 0>},
};

const script_api::VariableHandlerEntry kVariables[] = {
    {"Shadow.Enable", &GetShadowEnable, &SetShadowEnable},
    {"Bloom.Threshold", &GetBloom<CBloom::kThreshold>, &SetBloom<CBloom::kThreshold>},
    {"Bloom.GlowWeight", &GetBloom<CBloom::kGlowWeight>, &SetBloom<CBloom::kGlowWeight>},
    {"Bloom.SrcWeight", &GetBloom<CBloom::kSrcWeight>, &SetBloom<CBloom::kSrcWeight>},
    {"Bloom.SizeX", &GetBloom<CBloom::kSizeX>, &SetBloom<CBloom::kSizeX>},
    {"Bloom.SizeY", &GetBloom<CBloom::kSizeY>, &SetBloom<CBloom::kSizeY>},
};

}  // namespace

void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }

const script_api::HandlerTable& ScriptApi() {
  // Static, so the spans keep pointing at the namespace-scope arrays for the whole run, as Provide
  // requires of a kept table.
  static const script_api::HandlerTable table{script_api::Owner::Render, kCommands, kVariables, {}};
  return table;
}

}  // namespace scenefx
