// The window procedure: what each window event does to the game, in arrival order.
// Mouse points are mapped to the virtual 640 x 480 screen first.
#pragma once
#include "platform/window.h"

void HandleEvent(const platform::Event& e);
