// The window procedure: what each window event does to the game, in arrival order.
// Mouse points are mapped to the virtual 640 x 480 screen first.
#pragma once
#include <cstdint>

#include "platform/window.h"

void HandleEvent(const platform::Event& e);

// Maps a client point to the virtual 640 x 480 screen of the UI.
struct VirtualPoint { int x, y; };
inline VirtualPoint MapToVirtual(int clientX, int clientY, int width, int height) {
  auto x = static_cast<std::uint16_t>(clientX), y = static_cast<std::uint16_t>(clientY);
  float vx = static_cast<float>((640.0 / width) * x);
  float vy = static_cast<float>((480.0 / height) * y);
  return {static_cast<int>(vx), static_cast<int>(vy)};
}

