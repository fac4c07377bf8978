/*
 * Keeps the layer's controls in the owning list plus a vector of pointers in list order. Hit tests
 * and mouse moves walk it from the back, so the last control added is treated as on top; Find and
 * groups walk from the front. Mouse events fill the shared commandArgs buffer and raise OnCommand
 * on the layer's task, which runs only when Step ticks it.
 */
#include "gui/ui_layer.h"

#include "data/config_file.h"
#include "platform/ascii.h"
#include "script/expr/report_error.h"
#include "script/messages.h"

namespace gui {

UILayer::UILayer(std::string_view layerName) : name(layerName), controls(layerName, "controls") {
  task.name = name;
}

UILayer::~UILayer() { task.Clear(); }  // threads hold runners of the script's functions

void UILayer::Clear() {
  task.enabled = false;
  // The threads go before the script is replaced, since they hold runners of its functions.
  task.Clear();
  task.Bind(nullptr);
  script = TScript{};
  // The pointer list is emptied before the controls it points into.
  order_.clear();
  controls.Clear();
  focused = nullptr;
  atlas.Clear();
  font = nullptr;
}

UIControl* UILayer::Add(UIControl control) {
  UIControl* kept = controls.Append(std::move(control));
  // Appended last, so it is drawn last and found first by hit tests.
  order_.push_back(kept);
  return kept;
}

void UILayer::Step() {
  // Controls step before the task ticks, so the script sees this step's positions.
  for (UIControl* c : order_) c->Step();
  task.Tick();  // a disabled task is not ticked
}

UIControl* UILayer::HitTest(int px, int py) {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    UIControl* c = *it;
    // Static and disabled controls are never hit, even when on top.
    if (c->type == kTypeStatic || !c->enabled) continue;
    if (c->Contains(static_cast<float>(px), static_cast<float>(py))) return c;
  }
  return nullptr;
}

UIControl* UILayer::Find(std::string_view controlName) {
  for (UIControl* c : order_)
    if (ascii::EqualNoCase(c->name, controlName)) return c;
  return nullptr;
}

bool UILayer::InGroup(const UIControl& c, std::string_view groupName) {
  return !c.group.empty() && ascii::EqualNoCase(c.group, groupName);
}

void UILayer::Raise(std::span<const TScriptValue> values) { task.RaiseEvent(kOnCommand, "", values); }

void UILayer::MouseMove(int px, int py) {
  mouseX = px;
  mouseY = py;
  auto& args = script::commandArgs;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    UIControl* c = *it;
    // Only enabled buttons track contact: 0 outside, 1 inside. An event is raised only when that
    // changes, so a move across an edge raises one event.
    if (!c->enabled || c->type != kTypeButton) continue;
    bool inside = c->Contains(static_cast<float>(px), static_cast<float>(py));
    if (!inside && c->contact == 1) {
      c->contact = 0;
      args[0] = TScriptValue{0, c->cmdLoseContact, {}};
      Raise(std::span<const TScriptValue>(args.data(), 1));
    } else if (inside && c->contact == 0) {
      c->contact = 1;
      args[0] = TScriptValue{0, c->cmdContact, {}};
      Raise(std::span<const TScriptValue>(args.data(), 1));
    }
  }
}

void UILayer::LeftClick(int px, int py) {
  UIControl* hit = HitTest(px, py);
  focused = hit;
  if (!hit) return;
  auto& args = script::commandArgs;
  args[0] = TScriptValue{0, hit->cmdLClick, {}};
  // The point is sent relative to the control's top-left: a click at 105,85 on a control at 100,80
  // sends 5 and 5.
  args[1] = TScriptValue{0, static_cast<float>(px) - hit->x.value, {}};
  args[2] = TScriptValue{0, static_cast<float>(py) - hit->y.value, {}};
  Raise(std::span<const TScriptValue>(args.data(), 3));
}

// No event is raised; only the focus moves, to null on empty space.
void UILayer::RightClick(int px, int py) { focused = HitTest(px, py); }

void UILayer::Command(std::span<const TScriptValue> values) {
  // The layout's script, compiled before its controls were read: after a load that
  // stopped, the thread is still made (on the disabled task, which the next load clears).
  TScriptFunction* function = script.FindFunction("OnCommand");
  if (!function) expr::ReportError(task.name + script::msg::ScriptNotFound() + "OnCommand");
  task.AddThread("", function, values);
  if (!function) expr::ReportError(script::msg::ThreadTopFailed());
}

}  // namespace gui
