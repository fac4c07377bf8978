#include "selection/script_api.h"

#include "selection/selection_box.h"

namespace selection {

namespace {

void SetEnable(TScriptArg* s, int) {
  if (Bound().box) Bound().box->SetEnable(s[0].number != 0.0f);
}
void ChangeColor(TScriptArg* s, int) {
  if (Bound().box) Bound().box->ChangeColor(s[0].number, s[1].number, s[2].number, s[3].number);
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"SelectionBox.SetEnable", &SetEnable},
    {"SelectionBox.ChangeColor", &ChangeColor},
};

}  // namespace

// The box's entries belong to the input family of the API table.
const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::Input, kCommands, {}, {}};
  return table;
}

}  // namespace selection
