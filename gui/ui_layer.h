// UILayer: a screen layout loaded from a layout file, with its texture atlas, font and
// own script. Two exist: the global GUI (in Frame) and the scene's SUI (in Scene). Mouse
// points are virtual 640 x 480 coordinates. The layer's controls send OnCommand to the
// layer's script; the script runs inside the layer's Update.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/ui_control.h"
#include "render/array_list.h"
#include "render/texture_atlas.h"
#include "script/script.h"
#include "script/task.h"

struct CFontEntry;
namespace audio { class SoundList; }

namespace gui {

class UILayer {
 public:
  explicit UILayer(std::string_view layerName);
  ~UILayer();
  UILayer(const UILayer&) = delete;
  UILayer& operator=(const UILayer&) = delete;

  // Replaces the layout. False when the load stopped early (reported); the controls
  // read so far stay but the script does not start and the task stays disabled.
  bool Load(std::string_view path);
  // Disables the task, drops its threads, the script, the controls, the focus and the
  // texture. The task stays disabled until the next good load.
  void Clear();
  // One logic step (the update): interpolators of every control, then one tick of the
  // task.
  void Step();
  // Frees everything (the texture too); the same as Clear.
  void Release() { Clear(); }
  // Draws every control in list order (2D mode must be set).
  void Draw();

  void MouseMove(int px, int py);
  void LeftClick(int px, int py);
  // Only the focus changes.
  void RightClick(int px, int py);
  // The last enabled, non-static control containing the point, or null.
  UIControl* HitTest(int px, int py);
  // The first control of that name (any letter case), or null.
  UIControl* Find(std::string_view controlName);
  // Calls f on every control of the group (any letter case).
  template <typename F>
  void ForGroup(std::string_view groupName, F&& f) {
    for (UIControl* c : order_)
      if (InGroup(*c, groupName)) f(*c);
  }
  // Appends a control after the others; returns where it is kept.
  UIControl* Add(UIControl control);
  int Count() const { return static_cast<int>(order_.size()); }
  // GUI.Command / SUI.Command: a new unnamed thread on the layout script's "OnCommand"
  // with these values as its inputs, even while the task is disabled.
  void Command(std::span<const TScriptValue> values);

  std::string name;  // "GUI" or "SUI"
  ArrayList<UIControl> controls;  // owns the controls; add them through Add
  UIControl* focused = nullptr;
  int mouseX = 0, mouseY = 0;
  CTextureAtlas atlas;
  CFontEntry* font = nullptr;
  TScript script;
  TScriptTask task;

 private:
  static bool InGroup(const UIControl& c, std::string_view groupName);
  // OnCommand(values...) from a control: event 1, unnamed thread.
  void Raise(std::span<const TScriptValue> values);
  bool ReadControl(class ConfigFile& file, const std::string& section);

  std::vector<UIControl*> order_;  // the controls in list order, for walks both ways
};

// What the GUI./SUI. commands and the loader act on without owning it: the Frame's GUI
// layer, the Scene's SUI layer and the global sound list that controls name their
// sounds from. The app binds them once at start-up (app/bind.cpp).
struct Binding {
  UILayer* gui = nullptr;
  UILayer* sui = nullptr;
  audio::SoundList* globalSounds = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace gui
