#include "scenefx/script_api.h"

#include "render/renderer.h"
#include "scenefx/shadow.h"
#include "scenefx/text_box.h"

namespace scenefx {
namespace {

CTextBox* g_textBox = nullptr;
CShadowState* g_shadow = nullptr;

// font name, left, top, right, bottom, a spare number, life.
void TextBoxCreate(TScriptArg* s, int) {
  if (!g_textBox) return;
  CFontEntry* font = nullptr;
  int w = 640, h = 480;
  if (g_pD3DRenderer) {
    font = g_pD3DRenderer->fonts.FindFont(s[0].text);
    w = g_pD3DRenderer->width;
    h = g_pD3DRenderer->height;
  }
  g_textBox->Create(font, s[1].number, s[2].number, s[3].number, s[4].number, s[6].number, w, h);
}

void TextBoxAdd(TScriptArg* s, int count) {
  if (!g_textBox) return;
  const Color4 color = count >= 5 ? FromScript(s[1].number, s[2].number, s[3].number, s[4].number) : Color4{1, 1, 1, 1};
  g_textBox->Add(s[0].text, color);
}

void TextBoxClear(TScriptArg*, int) {
  if (g_textBox) g_textBox->Clear();
}

void ShadowSetLightVector(TScriptArg* s, int count) {
  if (g_shadow) g_shadow->SetLightVector(s[0].number, s[1].number, s[2].number, count, s[3].number);
}

void ShadowSetProjectionPlane(TScriptArg* s, int) {
  if (g_shadow) g_shadow->plane = {s[0].number, s[1].number, s[2].number, s[3].number};
}

float GetShadowEnable() { return g_shadow && g_shadow->enabled ? 1.0f : 0.0f; }
void SetShadowEnable(float v) {
  if (g_shadow) g_shadow->enabled = v != 0.0f;
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"Shadow.SetProjectionPlane", &ShadowSetProjectionPlane},
    {"Shadow.SetLightVector", &ShadowSetLightVector},
    {"TextBox.Create", &TextBoxCreate},
    {"TextBox.Add", &TextBoxAdd},
    {"TextBox.Clear", &TextBoxClear},
};

const script_api::VariableHandlerEntry kVariables[] = {
    {"Shadow.Enable", &GetShadowEnable, &SetShadowEnable},
};

}  // namespace

void BindScene(CTextBox* textBox, CShadowState* shadow) {
  g_textBox = textBox;
  g_shadow = shadow;
}

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::Render, kCommands, kVariables, {}};
  return table;
}

}  // namespace scenefx
