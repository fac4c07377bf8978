/*
 * Maps the GUI. and SUI. script commands onto the two bound UI layers. Each entry is listed once
 * per prefix, and its template argument picks the global or scene layer from the binding at call
 * time, so a command run while that layer is unbound does nothing. Control commands find one
 * control by the name in slot 0 and pass it, with the argument array, to a small action; group
 * commands run an action on every control of the named group. Command copies the call's numbers
 * into the shared commandArgs buffer before the layer queues an OnCommand thread.
 */
#include "gui/script_api.h"

#include <algorithm>
#include <optional>

#include "data/config_file.h"
#include "gui/ui_layer.h"
#include "script/script_number.h"

namespace gui {

namespace {

using script::ToInt;

// The one binding every handler reads; Bind replaces it whole.
Binding g_binding;
enum Which { kGlobal = 0, kScene = 1 };
// Read on every call rather than captured, so a later Bind changes which layer the following
// commands reach.
UILayer* Layer(Which w) { return w == kGlobal ? g_binding.gui : g_binding.sui; }

float N(const TScriptArg* s, int i) { return s[i].number; }

// The colour of a colour command from slot `first` on. Written short (fewer than seven
// arguments in all) only -1 (opaque white) and -2 (transparent white) mean anything.
std::optional<Color4> CommandColor(const TScriptArg* s, int count, int first) {
  // Seven or more arguments take four colour slots from first through FromScript;
  // ControlSwitch(a,1,3,r,g,b,al) has count 7 and reads slots 3 to 6.
  if (count >= 7) return FromScript(N(s, first), N(s, first + 1), N(s, first + 2), N(s, first + 3));
  // Short form example: GUI.ControlSwitch(a,1,3,-1) has count 4, slot 3 is -1, so the layer switch
  // uses opaque white.
  if (N(s, first) == -1.0f) return kOpaqueWhite;
  if (N(s, first) == -2.0f) return kClearWhite;
  // Any other short value gives no colour, and the colour commands then change nothing.
  return std::nullopt;
}

// Five slots from first: mode and steps rounded by ToInt, then gain, maximum speed and maximum
// acceleration; ControlMove reads slots 3 to 7.
Timing SlotTiming(const TScriptArg* s, int first) {
  return Timing{ToInt(N(s, first)), ToInt(N(s, first + 1)), N(s, first + 2), N(s, first + 3), N(s, first + 4)};
}

// Every control command names its control in slot 0; an unknown name does nothing.
template <Which W, void (*F)(UIControl&, TScriptArg*, int)>
void OnControl(TScriptArg* s, int count) {
  UILayer* layer = Layer(W);
  if (!layer) return;
  // Find takes the first control whose name matches in any letter case; with no match F is never
  // called.
  if (UIControl* c = layer->Find(s[0].text)) F(*c, s, count);
}

template <Which W, void (*F)(UIControl&, TScriptArg*, int)>
void OnGroup(TScriptArg* s, int count) {
  UILayer* layer = Layer(W);
  if (!layer) return;
  // Controls with an empty group never match, so an empty group name reaches none.
  layer->ForGroup(s[0].text, [&](UIControl& c) { F(c, s, count); });
}

// Slots 1 and 2 are the target position, the timing starts at slot 3.
void Move(UIControl& c, TScriptArg* s, int) { c.MoveTo(N(s, 1), N(s, 2), SlotTiming(s, 3)); }
void MoveOffset(UIControl& c, TScriptArg* s, int) { c.MoveBy(N(s, 1), N(s, 2), SlotTiming(s, 3)); }
void Resize(UIControl& c, TScriptArg* s, int) { c.Resize(N(s, 1), N(s, 2), SlotTiming(s, 3)); }
void ResizeFromCenter(UIControl& c, TScriptArg* s, int) { c.ResizeFromCenter(N(s, 1), N(s, 2), SlotTiming(s, 3)); }
void LayerChangeColor(UIControl& c, TScriptArg* s, int count) {
  // Slot 1 is the layer, slot 2 the steps; FadeLayer ignores a layer number outside the control.
  if (auto color = CommandColor(s, count, 3)) c.FadeLayer(ToInt(N(s, 1)), ToInt(N(s, 2)), *color);
}
void Switch(UIControl& c, TScriptArg* s, int count) {
  if (auto color = CommandColor(s, count, 3)) c.Switch(ToInt(N(s, 1)), ToInt(N(s, 2)), *color);
}
// Any nonzero number enables, zero disables.
void Enable(UIControl& c, TScriptArg* s, int) { c.enabled = N(s, 1) != 0.0f; }
void ChangeText(UIControl& c, TScriptArg* s, int) { c.SetText(s[1].text); }
void SetTextAsInt(UIControl& c, TScriptArg* s, int) { c.text = std::to_string(ToInt(N(s, 1))); }
void SetTextAsFloat(UIControl& c, TScriptArg* s, int) {
  c.text = cfg::FloatToText(N(s, 1));
}
void RestorePosition(UIControl& c, TScriptArg* s, int) {
  // Only mode, steps and gain are given, so the speed and acceleration limits stay at their 1e10
  // defaults.
  c.RestorePosition(Timing{ToInt(N(s, 1)), ToInt(N(s, 2)), N(s, 3)});
}
void RestoreSize(UIControl& c, TScriptArg* s, int) { c.RestoreSize(ToInt(N(s, 1))); }

// The group form rounds the offsets to whole numbers and reads a three-slot timing from slot 3.
void GroupMoveOffset(UIControl& c, TScriptArg* s, int) {
  c.MoveBy(static_cast<float>(ToInt(N(s, 1))), static_cast<float>(ToInt(N(s, 2))),
           Timing{ToInt(N(s, 3)), ToInt(N(s, 4)), N(s, 5)});
}
void GroupResize(UIControl& c, TScriptArg* s, int) {
  int steps = ToInt(N(s, 3));
  // One or more steps means a linear resize over that many steps; zero or negative sets the size
  // at once.
  c.Resize(static_cast<float>(ToInt(N(s, 1))), static_cast<float>(ToInt(N(s, 2))), Timing{steps >= 1 ? 1 : 0, steps});
}
void GroupResizeFromCenter(UIControl& c, TScriptArg* s, int) {
  int steps = ToInt(N(s, 3));
  c.ResizeFromCenter(static_cast<float>(ToInt(N(s, 1))), static_cast<float>(ToInt(N(s, 2))),
                     Timing{steps > 0 ? 1 : 0, steps, 0.1f});
}

template <Which W>
void Load(TScriptArg* s, int) {
  // Slot 0 is the layout path.
  if (Layer(W)) Layer(W)->Load(s[0].text);
}

// The numbers of the call go through CommandArgs to a new OnCommand thread.
template <Which W>
void Command(TScriptArg* s, int count) {
  UILayer* layer = Layer(W);
  if (!layer) return;
  // The count is clamped to the buffer size, so extra arguments are dropped; a call with three
  // numbers fills args[0] to args[2].
  int n = std::clamp(count, 0, static_cast<int>(script::commandArgs.size()));
  // The same buffer that mouse events fill, so its first entries are overwritten by each call.
  auto& args = script::commandArgs;
  for (int i = 0; i < n; ++i) args[i] = TScriptValue{0, s[i].number, {}};
  layer->Command(std::span<const TScriptValue>(args.data(), n));
}

// Entry names are joined by literal concatenation: "GUI" ".Command" becomes "GUI.Command".
#define ORVANE_UI_COMMANDS(P, W)                                                          \
  {P ".LoadFromFile", &Load<W>},                                                          \
  {P ".ControlMove", &OnControl<W, Move>},                                                \
  {P ".ControlMoveOffset", &OnControl<W, MoveOffset>},                                    \
  {P ".ControlResize", &OnControl<W, Resize>},                                            \
  {P ".ControlResizeFromCenter", &OnControl<W, ResizeFromCenter>},                        \
  {P ".ControlLayerChangeColor", &OnControl<W, LayerChangeColor>},                        \
  {P ".ControlSwitch", &OnControl<W, Switch>},                                            \
  {P ".ControlEnable", &OnControl<W, Enable>},                                            \
  {P ".ControlChangeText", &OnControl<W, ChangeText>},                                    \
  {P ".ControlSetTextAsInt", &OnControl<W, SetTextAsInt>},                                \
  {P ".ControlSetTextAsFloat", &OnControl<W, SetTextAsFloat>},                            \
  {P ".ControlRestorePosition", &OnControl<W, RestorePosition>},                          \
  {P ".ControlRestoreSize", &OnControl<W, RestoreSize>},                                  \
  {P ".ControlGroupMoveOffset", &OnGroup<W, GroupMoveOffset>},                            \
  {P ".ControlGroupResize", &OnGroup<W, GroupResize>},                                    \
  {P ".ControlGroupResizeFromCenter", &OnGroup<W, GroupResizeFromCenter>},                \
  {P ".ControlGroupSwitch", &OnGroup<W, Switch>},                                         \
  {P ".ControlGroupEnable", &OnGroup<W, Enable>},                                         \
  {P ".ControlGroupRestorePosition", &OnGroup<W, RestorePosition>},                       \
  {P ".ControlGroupRestoreSize", &OnGroup<W, RestoreSize>},                               \
  {P ".Command", &Command<W>}

// The GUI entries act on the global layer, the SUI entries on the scene layer.
const script_api::CommandHandlerEntry kCommands[] = {
    ORVANE_UI_COMMANDS("GUI", kGlobal),
    ORVANE_UI_COMMANDS("SUI", kScene),
};
#undef ORVANE_UI_COMMANDS

}  // namespace

// The layers are not owned; the pointers must stay valid while scripts can call the commands.
void Bind(const Binding& binding) { g_binding = binding; }
const Binding& Bound() { return g_binding; }

const script_api::HandlerTable& ScriptApi() {
  // Built once on first use, with kCommands as the command handlers and the other two lists empty.
  static const script_api::HandlerTable table{script_api::Owner::Gui, kCommands, {}, {}};
  return table;
}

}  // namespace gui
