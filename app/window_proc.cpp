#include "app/window_proc.h"

#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"

// The window procedure: every message the window produces, in arrival order.
void HandleEvent(const platform::Event& e) {
  using platform::EventType;
  switch (e.type) {
    case EventType::Quit:
      RequestQuit();
      break;
    case EventType::Activate:
    case EventType::Deactivate:
      // input: acquire / unacquire the keyboard (lands with the input devices)
      break;
    case EventType::KeyDown:
      if (e.key == platform::Key::Pause) g_frame.paused = !g_frame.paused;
      else if (e.key == platform::Key::Escape && e.shift) RequestQuit();
      break;
    case EventType::MouseMove:
    case EventType::LeftDown:
    case EventType::LeftUp:
    case EventType::RightDown: {
      VirtualPoint p = MapToVirtual(e.x, e.y, g_settings.width, g_settings.height);
      // gui and the selection box take the point as they land; the scene follows the GUI
      if (e.type == EventType::LeftDown) g_scene.LeftClick(p.x, p.y);
      else if (e.type == EventType::RightDown) g_scene.RightClick(p.x, p.y);
      break;
    }
    case EventType::Wheel:
      g_scene.MouseWheel(e.wheel);
      break;
    default:
      break;
  }
}
