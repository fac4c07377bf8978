// The "TextBox.", "Shadow." and "Bloom." script entries.
#pragma once
#include "script/api_handlers.h"

class CBloom;
class CTextBox;
struct CShadowState;

namespace scenefx {

const script_api::HandlerTable& ScriptApi();

// What the entries act on without owning it: the scene's text box and shadow state, and
// the program's bloom. The app binds them at start-up (app/bind.cpp); unbound, the commands do nothing and the
// variables read 0.
struct Binding {
  CTextBox* textBox = nullptr;
  CShadowState* shadow = nullptr;
  CBloom* bloom = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace scenefx
