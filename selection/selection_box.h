// CSelectionBox: the rectangle the player drags with the left button to select every
// side-1 formation with a unit inside it. Virtual 640 x 480 coordinates throughout.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "math/color.h"

namespace platform { class Window; }

namespace selection {

// A box with ordered corners: left/top edges inside, right/bottom edges outside.
struct ScreenBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(float sx, float sy) const { return x0 <= sx && sx < x1 && y0 <= sy && sy < y1; }
};

// At most this many formations are selected at once.
constexpr std::size_t kMaxSelected = 1024;

// Replaces the selected formation list with the mouse-selectable side-1 formations that
// have an active unit inside the box, telling each (OnCommand 10100). Formations land
// with the world; until then the list is only emptied.
void SelectFormations(const ScreenBox& box, std::vector<std::int32_t>& selected);

class CSelectionBox {
 public:
  // SelectionBox.SetEnable: non-zero enables (and ends any drag); 0 disables, which
  // drops a drag without selecting.
  void SetEnable(bool on);
  // SelectionBox.ChangeColor: channels 0..255.
  void ChangeColor(float r, float g, float b, float a);

  void DragStart(int x, int y);
  void DragMove(int x, int y);
  // Ends the drag at (x, y); a drag shorter than 15 pixels is a click and selects nothing.
  // True when a selection was made.
  bool DragEnd(int x, int y);
  // Once per scene logic step: a drag whose button was released (also outside the
  // window) ends where the cursor is now. Reads the bound window.
  void Step();
  // The same with the cursor given: relative to the window's outer corner in window
  // pixels, and the left button.
  void Update(int windowX, int windowY, bool leftDown, int screenWidth, int screenHeight);
  // The scene's stop leaves the box as it is; it holds no device resources.
  void Clear() {}
  void Release() {}
  // The translucent quad while a drag lasts (2D mode must be set).
  void Draw() const;

  std::string name = "CSelectionBox";
  bool enabled = false;
  bool dragging = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Color4 color{1.0f, 1.0f, 0.5f, 0.3f};
};

// What the box acts on without owning it: the box the commands address and the Scene's
// selected formation list (Scene members), the window the cursor is read from and the
// screen size of the settings. The app binds them once at start-up (app/bind.cpp).
// A cursor function, when set, answers in place of the window (input replays record and
// repeat the answers): false when there is no cursor to read.
struct Binding {
  CSelectionBox* box = nullptr;
  std::vector<std::int32_t>* selected = nullptr;
  const platform::Window* window = nullptr;
  std::function<bool(int& x, int& y, bool& leftDown)> cursor = nullptr;
  int screenWidth = 640, screenHeight = 480;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace selection
