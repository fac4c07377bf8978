// The window procedure: what each window event does to the game, in arrival order.
// Mouse points are mapped to the virtual 640 x 480 screen first.
//
// An event is first turned into the game's own input event (ToInputEvent), which is
// what an input replay records, and then delivered (DispatchInput); a replay delivers
// its recorded events the same way.
#pragma once
#include <cstdint>
#include <optional>

#include "input/replay_file.h"
#include "platform/window.h"

void HandleEvent(const platform::Event& e);

// The input part of a window event; nothing for focus changes and keys other than Pause
// and Shift+Escape (the key state is polled each step instead).
std::optional<input::InputEvent> ToInputEvent(const platform::Event& e);
void DispatchInput(const input::InputEvent& e);

// Maps a client point to the virtual 640 x 480 screen of the UI.
struct VirtualPoint { int x, y; };
inline VirtualPoint MapToVirtual(int clientX, int clientY, int width, int height) {
  auto x = static_cast<std::uint16_t>(clientX), y = static_cast<std::uint16_t>(clientY);
  float vx = static_cast<float>((640.0 / width) * x);
  float vy = static_cast<float>((480.0 / height) * y);
  return {static_cast<int>(vx), static_cast<int>(vy)};
}
