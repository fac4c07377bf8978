/*
 * Turns platform window events into the game's own input events and hands them to the frame's UI,
 * the scene's UI and the scene. HandleEvent deals with focus changes itself, acquiring or
 * releasing the polled input. Every other event goes through ToInputEvent, which maps mouse points
 * to the virtual screen, and then DispatchInput, which sends each kind to g_frame and g_scene.
 */
#include "app/window_proc.h"

#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"

std::optional<input::InputEvent> ToInputEvent(const platform::Event& e) {
  using platform::EventType;
  using K = input::InputEvent;
  switch (e.type) {
    case EventType::Quit: return K{K::Quit};
    case EventType::KeyDown:
      if (e.key == platform::Key::Pause) return K{K::Pause};
      // Shift+Escape quits just as closing the window does; Escape without Shift gives no event.
      if (e.key == platform::Key::Escape && e.shift) return K{K::Quit};
      return std::nullopt;
    case EventType::MouseMove:
    case EventType::LeftDown:
    case EventType::LeftUp:
    case EventType::RightDown: {
      // Example: at 1280 x 960, the client point (640, 480) maps to (320, 240).
      VirtualPoint p = MapToVirtual(e.x, e.y, g_settings.width, g_settings.height);
      K::Kind kind = e.type == EventType::MouseMove ? K::Move
                     : e.type == EventType::LeftDown ? K::LeftDown
                     : e.type == EventType::LeftUp   ? K::LeftUp
                                                     : K::RightDown;
      return K{kind, p.x, p.y};
    }
    // The wheel delta is carried in x, and DispatchInput reads it back from there.
    case EventType::Wheel: return K{K::Wheel, e.wheel, 0};
    default: return std::nullopt;
  }
}

void DispatchInput(const input::InputEvent& e) {
  using K = input::InputEvent;
  switch (e.kind) {
    case K::Quit: RequestQuit(); break;
    // Pause toggles, so a second Pause press resumes.
    case K::Pause: g_frame.paused = !g_frame.paused; break;
    case K::Move:
      g_frame.gui.MouseMove(e.x, e.y);
      g_scene.sui.MouseMove(e.x, e.y);
      g_scene.selectionBox.DragMove(e.x, e.y);
      break;
    case K::LeftDown:
      g_frame.gui.LeftClick(e.x, e.y);  // the UI layers do not consume clicks
      g_scene.LeftClick(e.x, e.y);
      break;
    case K::LeftUp: g_scene.selectionBox.DragEnd(e.x, e.y); break;
    case K::RightDown:
      g_frame.gui.RightClick(e.x, e.y);
      g_scene.RightClick(e.x, e.y);
      break;
    case K::Wheel: g_scene.MouseWheel(e.x); break;
  }
}

// The window procedure: every message the window produces, in arrival order.
void HandleEvent(const platform::Event& e) {
  if (e.type == platform::EventType::Activate) g_frame.input.Acquire();
  else if (e.type == platform::EventType::Deactivate) g_frame.input.Unacquire();
  else if (auto in = ToInputEvent(e)) DispatchInput(*in);
}
