// The one application window and its events.
#pragma once
#include <cstdint>
#include <string_view>

struct SDL_Window;

namespace platform {

struct Rect { int left = 0, top = 0, right = 0, bottom = 0; };

enum class EventType { None, Quit, Activate, Deactivate, KeyDown, MouseMove, LeftDown, LeftUp, RightDown, Wheel };
enum class Key { Other, Pause, Escape, F12 };

struct Event {
  EventType type = EventType::None;
  Key key = Key::Other;
  bool shift = false;    // Shift held at a key event
  int x = 0, y = 0;      // client coordinates of mouse events
  int wheel = 0;         // +1 away from the user, -1 toward
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates a captioned, non-resizable window with a client area of w x h.
  // openGL asks for a window a GL context can be made on. False on failure.
  bool Create(std::string_view title, int w, int h, bool openGL);
  // Grows or shrinks the window about its centre to a client area of w x h, kept inside
  // the desktop work area.
  void SizeClient(int w, int h);
  void SetFullscreen(bool on);
  void Show();
  // Takes the next waiting event; false when none waits.
  bool PollEvent(Event& e);
  bool ShiftHeld() const;
  SDL_Window* Handle() const { return window_; }

  Rect ClientRect() const;   // origin 0,0
  Rect WindowRect() const;   // screen coordinates including the frame
  Rect WorkArea() const;     // usable desktop area

 private:
  SDL_Window* window_ = nullptr;
};

// The window-sizing rule: grows or shrinks the window rectangle about its centre so the
// client area becomes w x h, then moves it back inside the work area (left, right,
// bottom, top checked in that order). Pure, so it is tested without a desktop.
Rect SizeWindowRect(const Rect& client, const Rect& window, const Rect& work, int w, int h);

// Brings up SDL's event and timer parts once; headless runs never call it.
bool InitVideo();
void QuitVideo();

}  // namespace platform
