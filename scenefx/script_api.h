// The "TextBox.", "Shadow." and "Bloom." script entries.
#pragma once
#include "script/api_handlers.h"

class CTextBox;
struct CShadowState;

namespace scenefx {

const script_api::HandlerTable& ScriptApi();
// The scene's text box and shadow state the entries act on; without them commands do
// nothing and variables read 0.
void BindScene(CTextBox* textBox, CShadowState* shadow);

}  // namespace scenefx
