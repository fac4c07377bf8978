// Recorded mouse and key events played into the window's queue at given logic steps, so
// a run with a window can be driven the same way every time (tests, demos).
//
// File format, one event per line, '#' starts a comment:
//   <step> move <x> <y>        mouse moved to client pixel (x, y)
//   <step> ldown|lup|rdown <x> <y>
//   <step> keydown|keyup <scancode>   (SDL scancodes: 44 Space, 79..82 arrows)
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct ReplayEvent {
  long step = 0;
  enum Kind { Move, LeftDown, LeftUp, RightDown, KeyDown, KeyUp } kind = Move;
  int a = 0, b = 0;  // x, y or the scancode
};

// Parses the text; false with the first bad line's number and text in error.
bool ParseReplay(std::string_view text, std::vector<ReplayEvent>& out, std::string& error);

class InputReplay {
 public:
  bool Load(const std::string& path, std::string& error);
  // Queues every event due at or before step that has not been queued yet.
  void Inject(long step);
  bool Empty() const { return events_.empty(); }

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
};
