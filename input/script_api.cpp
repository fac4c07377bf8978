/*
 * Adapts InputDevice's queries to the script handler signatures and registers them in one
 * HandlerTable owned by Input. Value functions get their numeric arguments as floats, and commands
 * get TScriptArg entries; either way the first argument is turned into an integer with ToInt. With
 * no bound device, commands do nothing.
 */
#include "input/script_api.h"

#include "input/input_device.h"
#include "script/script_number.h"

namespace input {

namespace {

using script::ToInt;

// Answers 0 directly when unbound, because the default device is not replaying and would ask the
// platform for the live key.
float CheckKeyDown(const float* a, int) { return Bound().device ? Bound().device->CheckKeyDown(ToInt(a[0])) : 0.0f; }
// An unbound device answers as one without a joystick.
const InputDevice& Device() {
  // A default InputDevice has no joystick connected, so the joystick functions report it and give
  // 0 or −1, and key presses read as zero.
  static const InputDevice none;
  return Bound().device ? *Bound().device : none;
}
float KeyPressed(const float* a, int) { return Device().CheckKeyPressed(ToInt(a[0])); }
float CheckAxisState(const float* a, int) { return Device().CheckAxisState(ToInt(a[0])); }
float CheckJSButtonDown(const float* a, int) { return Device().CheckJSButtonDown(ToInt(a[0])); }
float CheckJSPOV(const float*, int) { return Device().CheckJSPOV(); }

void FilterKey(TScriptArg* s, int) {
  if (Bound().device) Bound().device->FilterKey(ToInt(s[0].number));
}
void UnFilterKey(TScriptArg* s, int) {
  if (Bound().device) Bound().device->UnFilterKey(ToInt(s[0].number));
}
void FilterAllKeys(TScriptArg*, int) {
  if (Bound().device) Bound().device->FilterAllKeys();
}
void UnFilterAllKeys(TScriptArg*, int) {
  if (Bound().device) Bound().device->UnFilterAllKeys();
}

const script_api::CommandHandlerEntry kCommands[] = {
    {"FilterKey", &FilterKey},
    {"UnFilterKey", &UnFilterKey},
    {"FilterAllKeys", &FilterAllKeys},
    {"UnFilterAllKeys", &UnFilterAllKeys},
};

const script_api::FunctionHandlerEntry kFunctions[] = {
    {"CheckKeyDown", &CheckKeyDown},
    {"CheckAxisState", &CheckAxisState},
    {"CheckJSButtonDown", &CheckJSButtonDown},
    {"CheckJSPOV", &CheckJSPOV},
    {"Input.KeyPressed", &KeyPressed},
};

}  // namespace

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::Input, kCommands, {}, kFunctions};
  return table;
}

}  // namespace input
