// The keyboard and mouse-button state as scripts ask for it: Windows virtual-key codes
// (VK_LEFT 37, VK_SPACE 32, 'A' 65, VK_F1 112 ...), since game scripts are written with
// them. The window's event pump keeps the state; nothing is down until a window exists.
#pragma once
#include <bitset>

namespace platform {

// The virtual-key code of an SDL scancode, or 0 for keys Windows has no code for.
int VirtualKeyFromScancode(int scancode);

// Fed by the window's events (and by tests): a key or mouse button went down or up.
// Repeated downs change nothing.
void NoteScancode(int scancode, bool down);
void NoteMouseButton(int sdlButton, bool down);
// Every key and button up: focus went to another application.
void ReleaseAllKeys();

// True while a key (or mouse button: 1 left, 2 right, 4 middle) with that virtual-key
// code is down. The side-neutral codes (16 Shift, 17 Control, 18 Alt) follow either side.
bool VirtualKeyDown(int vk);
// The virtual keys (and mouse buttons) that went down since the last call, a key pressed
// and released in between among them; the next call starts from none.
std::bitset<256> TakeKeyPresses();

// The cursor relative to the window's outer top-left corner, wherever it is
// on the desktop, and whether the left button is down (as this window saw it). False without a window.
class Window;
bool GlobalCursor(const Window& window, int& x, int& y, bool& leftDown);

// Tests and input replays: put events into the window's queue as if the system had
// sent them (the event system must be up: InitVideo). False when the queue refused.
bool PushKeyEvent(int scancode, bool down);
// sdlButton 1 left, 3 right; the point in client pixels.
bool PushMouseButtonEvent(int sdlButton, bool down, int x, int y);
bool PushMouseMoveEvent(int x, int y);

}  // namespace platform
