/*
 * Wraps one SDL window and turns SDL's event queue into the platform's small Event set. Create
 * makes the window hidden, and Show later makes it visible. SizeClient reads ClientRect,
 * WindowRect and WorkArea, lets the pure SizeWindowRect choose the framed rectangle, then converts
 * that back to the client terms SDL positions by. PollEvent updates key and mouse state for every
 * event it reads, skips those that map to nothing and returns the first one that does.
 */
#include "platform/window.h"

#include <SDL.h>

#include <string>

#include "platform/keys.h"
#include "platform/text.h"

namespace platform {

// dw >> 1 is the share taken from the left (and dh >> 1 from the top), so an odd change puts its
// extra pixel on the right or bottom. Example: window 100,100 to 748,607 with client 640x480,
// asked for 800x600: dw 160, dh 120, result 20,40 to 828,667.
Rect SizeWindowRect(const Rect& client, const Rect& window, const Rect& work, int w, int h) {
  int dw = w - (client.right - client.left);
  int dh = h - (client.bottom - client.top);
  Rect r;
  r.left = window.left - (dw >> 1);
  r.top = window.top - (dh >> 1);
  r.right = r.left + (window.right - window.left) + dw;
  r.bottom = r.top + (window.bottom - window.top) + dh;
  auto move = [&r](int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  };
  // Right is checked after left, so a window wider than the work area ends with its right edge
  // aligned and its left edge outside. Top is checked last, so a too-tall window keeps its top
  // visible. Right and bottom use >=, so an edge exactly on the work area's edge moves by zero.
  if (r.left < work.left) move(work.left - r.left, 0);
  if (r.right >= work.right) move(-(r.right - work.right), 0);
  if (r.bottom >= work.bottom) move(0, -(r.bottom - work.bottom));
  if (r.top < work.top) move(0, work.top - r.top);
  return r;
}

// True only when SDL reports success for all three parts together. QuitVideo names the same three,
// so each InitVideo can be paired with one QuitVideo.
bool InitVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }
void QuitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER); }

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
}

// No resizable flag is passed, and the position is left to SDL. The title is converted from GBK to
// UTF-8 because SDL takes UTF-8 strings.
bool Window::Create(std::string_view title, int w, int h, bool openGL) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (openGL) flags |= SDL_WINDOW_OPENGL;
  std::string t = GbkToUtf8(title);
  window_ = SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
  return window_ != nullptr;
}

Rect Window::ClientRect() const {
  Rect r;
  // Left and top stay 0, so right and bottom are the client width and height.
  SDL_GetWindowSize(window_, &r.right, &r.bottom);
  return r;
}

Rect Window::WindowRect() const {
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // SDL's position and size are those of the client area, so the borders are added around them.
  // Where the query fails the borders stay 0 and the result equals the client area on screen.
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // 0s where unknown
  return Rect{x - left, y - top, x + w + right, y + h + bottom};
}

Rect Window::WorkArea() const {
  SDL_Rect b{0, 0, 0, 0};
  // With no display index, usable bounds are skipped and the full bounds of display 0 are tried.
  // If that also fails, a 32768-square at the origin is used, so the clamping in SizeWindowRect
  // has no effect.
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &b) != 0 || b.w <= 0) {
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) != 0 || b.w <= 0) b = SDL_Rect{0, 0, 1 << 15, 1 << 15};
  }
  return Rect{b.x, b.y, b.x + b.w, b.y + b.h};
}

void Window::SizeClient(int w, int h) {
  if (!window_) return;
  Rect client = ClientRect(), win = WindowRect(), work = WorkArea();
  int top = 0, left = 0, bottom = 0, right = 0;
  // SizeWindowRect returns the framed rectangle, but SDL_SetWindowPosition places the client area,
  // so the left and top borders are added back.
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  Rect r = SizeWindowRect(client, win, work, w, h);
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, r.left + left, r.top + top);
}

void Window::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN : 0);
}

void Window::Show() {
  if (window_) SDL_ShowWindow(window_);
}

bool Window::ShiftHeld() const { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

// e is reset for each SDL event, so no field from a skipped event survives into the one returned.
// False is returned only once the queue is empty.
bool Window::PollEvent(Event& e) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    e = Event{};
    switch (ev.type) {
      case SDL_QUIT:
        e.type = EventType::Quit;
        return true;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) e.type = EventType::Quit;
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) e.type = EventType::Activate;
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The held-key state is cleared before Deactivate is reported.
          ReleaseAllKeys();
          e.type = EventType::Deactivate;
        }
        else continue;
        return true;
      // Key releases only update key state and produce no event.
      case SDL_KEYUP:
        NoteScancode(ev.key.keysym.scancode, false);
        continue;
      case SDL_KEYDOWN:
        NoteScancode(ev.key.keysym.scancode, true);
        e.type = EventType::KeyDown;
        // Only these three keys are told apart; every other key arrives as Key::Other with its
        // shift state.
        e.key = ev.key.keysym.sym == SDLK_PAUSE    ? Key::Pause
                : ev.key.keysym.sym == SDLK_ESCAPE ? Key::Escape
                : ev.key.keysym.sym == SDLK_F12    ? Key::F12
                                                   : Key::Other;
        e.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
        return true;
      case SDL_MOUSEMOTION:
        e.type = EventType::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        // Every button's state is recorded, but only left down, left up and right down become
        // events; right up and other buttons are skipped.
        NoteMouseButton(ev.button.button, down);
        if (ev.button.button == SDL_BUTTON_LEFT) e.type = down ? EventType::LeftDown : EventType::LeftUp;
        else if (ev.button.button == SDL_BUTTON_RIGHT && down) e.type = EventType::RightDown;
        else continue;
        e.x = ev.button.x;
        e.y = ev.button.y;
        return true;
      }
      case SDL_MOUSEWHEEL: {
        // A flipped direction is negated so that positive always means away from the user. Only
        // the sign is kept: y = 3 gives +1, and y = 0 (a sideways-only scroll) is skipped.
        int dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (dy == 0) continue;
        e.type = EventType::Wheel;
        e.wheel = dy > 0 ? 1 : -1;
        return true;
      }
      default:
        continue;
    }
  }
  return false;
}

}  // namespace platform
