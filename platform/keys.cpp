/*
 * Translates SDL keyboard and mouse input into Windows virtual-key state. Scancodes 0..231 map
 * through a table built at compile time, and higher ones through a short list searched in order.
 * NoteScancode and NoteMouseButton drop repeats per physical key or button, then Hold counts how
 * many physical keys hold each virtual key. A sided modifier also holds its side-neutral code. A
 * count going from 0 to 1 records a press in g_presses, which TakeKeyPresses hands over and
 * empties. The Push functions inject synthetic SDL events that later reach these functions through
 * the window's pump.
 */
#include "platform/keys.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <utility>

#include "platform/window.h"

namespace platform {

namespace {

// Table size is one past the highest scancode it covers, so kLowTable can be indexed directly by
// scancode.
constexpr int kFirstScancodes = 232;  // A (4) through right GUI (231)

// Scancodes 0..231 in order; 0 means no virtual key.
constexpr std::array<std::uint8_t, kFirstScancodes> kLowTable = [] {
  // Value-initialised, so every scancode not assigned below maps to 0.
  std::array<std::uint8_t, kFirstScancodes> t{};
  // SDL's scancodes for A..Z are consecutive, as are the ASCII codes, so one offset maps the whole
  // run.
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<std::uint8_t>('A' + i);
  // SDL orders the digit row 1..9 and then 0, so 0 is set on its own.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<std::uint8_t>('1' + i);
  t[SDL_SCANCODE_0] = '0';
  t[SDL_SCANCODE_RETURN] = 0x0D;
  t[SDL_SCANCODE_ESCAPE] = 0x1B;
  t[SDL_SCANCODE_BACKSPACE] = 0x08;
  t[SDL_SCANCODE_TAB] = 0x09;
  t[SDL_SCANCODE_SPACE] = 0x20;
  t[SDL_SCANCODE_MINUS] = 0xBD;         // VK_OEM_MINUS
  t[SDL_SCANCODE_EQUALS] = 0xBB;        // VK_OEM_PLUS
  t[SDL_SCANCODE_LEFTBRACKET] = 0xDB;   // VK_OEM_4
  t[SDL_SCANCODE_RIGHTBRACKET] = 0xDD;  // VK_OEM_6
  t[SDL_SCANCODE_BACKSLASH] = 0xDC;     // VK_OEM_5
  // Two scancodes can yield the same virtual key. Hold counts both, so the code stays down until
  // both are released.
  t[SDL_SCANCODE_NONUSHASH] = 0xDC;
  t[SDL_SCANCODE_SEMICOLON] = 0xBA;     // VK_OEM_1
  t[SDL_SCANCODE_APOSTROPHE] = 0xDE;    // VK_OEM_7
  t[SDL_SCANCODE_GRAVE] = 0xC0;         // VK_OEM_3
  t[SDL_SCANCODE_COMMA] = 0xBC;
  t[SDL_SCANCODE_PERIOD] = 0xBE;
  t[SDL_SCANCODE_SLASH] = 0xBF;         // VK_OEM_2
  t[SDL_SCANCODE_CAPSLOCK] = 0x14;
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<std::uint8_t>(0x70 + i);
  t[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
  t[SDL_SCANCODE_SCROLLLOCK] = 0x91;
  t[SDL_SCANCODE_PAUSE] = 0x13;
  t[SDL_SCANCODE_INSERT] = 0x2D;
  t[SDL_SCANCODE_HOME] = 0x24;
  t[SDL_SCANCODE_PAGEUP] = 0x21;
  t[SDL_SCANCODE_DELETE] = 0x2E;
  t[SDL_SCANCODE_END] = 0x23;
  t[SDL_SCANCODE_PAGEDOWN] = 0x22;
  t[SDL_SCANCODE_RIGHT] = 0x27;
  t[SDL_SCANCODE_LEFT] = 0x25;
  t[SDL_SCANCODE_DOWN] = 0x28;
  t[SDL_SCANCODE_UP] = 0x26;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
  t[SDL_SCANCODE_KP_DIVIDE] = 0x6F;
  t[SDL_SCANCODE_KP_MULTIPLY] = 0x6A;
  t[SDL_SCANCODE_KP_MINUS] = 0x6D;
  t[SDL_SCANCODE_KP_PLUS] = 0x6B;
  t[SDL_SCANCODE_KP_ENTER] = 0x0D;
  // Keypad digits follow the same 1..9-then-0 order as the top row.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = static_cast<std::uint8_t>(0x61 + i);
  t[SDL_SCANCODE_KP_0] = 0x60;
  t[SDL_SCANCODE_KP_PERIOD] = 0x6E;     // VK_DECIMAL
  t[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;  // VK_OEM_102
  t[SDL_SCANCODE_APPLICATION] = 0x5D;   // VK_APPS
  t[SDL_SCANCODE_KP_EQUALS] = 0x92;     // VK_OEM_NEC_EQUAL
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = static_cast<std::uint8_t>(0x7C + i);
  t[SDL_SCANCODE_EXECUTE] = 0x2B;
  t[SDL_SCANCODE_HELP] = 0x2F;
  t[SDL_SCANCODE_SELECT] = 0x29;
  t[SDL_SCANCODE_STOP] = 0xA9;          // VK_BROWSER_STOP
  t[SDL_SCANCODE_MUTE] = 0xAD;
  t[SDL_SCANCODE_VOLUMEUP] = 0xAF;
  t[SDL_SCANCODE_VOLUMEDOWN] = 0xAE;
  t[SDL_SCANCODE_KP_COMMA] = 0x6C;      // VK_SEPARATOR
  t[SDL_SCANCODE_INTERNATIONAL1] = 0xC1;  // ABNT C1
  t[SDL_SCANCODE_INTERNATIONAL2] = 0x15;  // kana
  t[SDL_SCANCODE_INTERNATIONAL4] = 0x1C;  // VK_CONVERT
  t[SDL_SCANCODE_INTERNATIONAL5] = 0x1D;  // VK_NONCONVERT
  t[SDL_SCANCODE_LANG1] = 0x15;         // VK_HANGUL
  t[SDL_SCANCODE_LANG2] = 0x19;         // VK_HANJA
  t[SDL_SCANCODE_CANCEL] = 0x03;
  t[SDL_SCANCODE_CLEAR] = 0x0C;
  t[SDL_SCANCODE_PRIOR] = 0x21;
  t[SDL_SCANCODE_RETURN2] = 0x0D;
  t[SDL_SCANCODE_SEPARATOR] = 0x6C;
  t[SDL_SCANCODE_CLEARAGAIN] = 0xFE;    // VK_OEM_CLEAR
  t[SDL_SCANCODE_CRSEL] = 0xF7;
  t[SDL_SCANCODE_EXSEL] = 0xF8;
  t[SDL_SCANCODE_KP_CLEAR] = 0x0C;
  t[SDL_SCANCODE_KP_DECIMAL] = 0x6E;
  t[SDL_SCANCODE_LCTRL] = 0xA2;
  t[SDL_SCANCODE_LSHIFT] = 0xA0;
  t[SDL_SCANCODE_LALT] = 0xA4;
  t[SDL_SCANCODE_LGUI] = 0x5B;
  t[SDL_SCANCODE_RCTRL] = 0xA3;
  t[SDL_SCANCODE_RSHIFT] = 0xA1;
  t[SDL_SCANCODE_RALT] = 0xA5;
  t[SDL_SCANCODE_RGUI] = 0x5C;
  return t;
}();

// Media and application keys past the modifiers.
struct HighKey { SDL_Scancode scancode; std::uint8_t vk; };
// Only consulted for scancodes at or above kFirstScancodes, by linear search.
constexpr HighKey kHighTable[] = {
    {SDL_SCANCODE_AUDIONEXT, 0xB0},  {SDL_SCANCODE_AUDIOPREV, 0xB1},  {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3},  {SDL_SCANCODE_AUDIOMUTE, 0xAD},  {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_MAIL, 0xB4},       {SDL_SCANCODE_CALCULATOR, 0xB7}, {SDL_SCANCODE_COMPUTER, 0xB6},
    {SDL_SCANCODE_AC_SEARCH, 0xAA},  {SDL_SCANCODE_AC_HOME, 0xAC},    {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_STOP, 0xA9},    {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_SLEEP, 0x5F},
};

// The side-neutral code a sided modifier also holds down.
int NeutralKey(int vk) {
  // Unsided codes map to 0, which Hold ignores.
  switch (vk) {
    case 0xA0: case 0xA1: return 0x10;  // VK_SHIFT
    case 0xA2: case 0xA3: return 0x11;  // VK_CONTROL
    case 0xA4: case 0xA5: return 0x12;  // VK_MENU
    default: return 0;
  }
}

// scancodes and buttons remember each physical key's last state to drop repeats. buttons is
// indexed by the SDL button number.
struct KeyState {
  std::array<bool, SDL_NUM_SCANCODES> scancodes{};
  std::array<bool, 8> buttons{};
  std::array<std::uint8_t, 256> held{};  // physical keys holding each virtual key down
};
// Function-local static, created on first use.
KeyState& State() {
  static KeyState s;
  return s;
}
// Kept apart from the state: a press made just before the focus went away still counts.
std::bitset<256> g_presses;

void Hold(int vk, bool down) {
  // Code 0 means unmapped, so keys without a virtual key, and non-modifiers' NeutralKey result,
  // are no-ops.
  if (vk <= 0 || vk > 255) return;
  std::uint8_t& n = State().held[vk];
  // Example: left Shift down takes held[0x10] from 0 to 1 and records a press. Right Shift down
  // then takes it to 2 with no new press. Releasing one leaves 1, so code 16 still reads down.
  if (down && n++ == 0) g_presses.set(static_cast<std::size_t>(vk));
  else if (!down && n > 0) --n;
}

int ButtonKey(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0x01;
    case SDL_BUTTON_RIGHT: return 0x02;
    case SDL_BUTTON_MIDDLE: return 0x04;
    case SDL_BUTTON_X1: return 0x05;
    case SDL_BUTTON_X2: return 0x06;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyFromScancode(int scancode) {
  // Negative scancodes skip the table and fall through to the search, which returns 0 for them.
  if (scancode >= 0 && scancode < kFirstScancodes) return kLowTable[scancode];
  for (const HighKey& k : kHighTable)
    if (k.scancode == scancode) return k.vk;
  return 0;
}

void NoteScancode(int scancode, bool down) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  bool& was = State().scancodes[scancode];
  // Key-repeat downs and ups for keys already up stop here, so the counts in held never double.
  if (was == down) return;
  was = down;
  int vk = VirtualKeyFromScancode(scancode);
  Hold(vk, down);
  Hold(NeutralKey(vk), down);
}

void NoteMouseButton(int sdlButton, bool down) {
  // SDL button numbers 8 and above are ignored. Button 0 passes, but ButtonKey maps it to 0.
  if (sdlButton < 0 || sdlButton >= static_cast<int>(State().buttons.size())) return;
  bool& was = State().buttons[sdlButton];
  if (was == down) return;
  was = down;
  Hold(ButtonKey(sdlButton), down);
}

// g_presses survives the reset. After it, a late up event for a key that was down finds its state
// already false and is ignored.
void ReleaseAllKeys() { State() = KeyState{}; }

bool VirtualKeyDown(int vk) { return vk > 0 && vk < 256 && State().held[vk] > 0; }

// Returns the accumulated set and leaves an empty one, so each press is reported once.
std::bitset<256> TakeKeyPresses() { return std::exchange(g_presses, {}); }

bool GlobalCursor(const Window& window, int& x, int& y, bool& leftDown) {
  if (!window.Handle()) return false;
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  Rect outer = window.WindowRect();
  // Desktop coordinates minus the outer corner. The result is negative or beyond the window's size
  // when the cursor is outside it.
  x = gx - outer.left;
  y = gy - outer.top;
  // The window sees the release even outside it (the mouse is captured while a button
  // is down), so the recorded state is the key state.
  leftDown = VirtualKeyDown(0x01);
  return true;
}

namespace {
// SDL_PushEvent returns 1 when queued, 0 when filtered, and negative on error. Only 1 counts as
// success.
bool Push(SDL_Event& e) { return SDL_PushEvent(&e) == 1; }
}  // namespace

bool PushKeyEvent(int scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  // Fills the keycode from the current keymap, so handlers reading either keysym field agree.
  e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  return Push(e);
}

bool PushMouseButtonEvent(int sdlButton, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(sdlButton);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Every synthetic press is a single click.
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return Push(e);
}

bool PushMouseMoveEvent(int x, int y) {
  // Zero-initialised, so the relative motion and button state stay 0.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return Push(e);
}

}  // namespace platform
