// One control of a screen layout: a rectangle in the virtual 640 x 480 screen with image
// layers cut from the layout's texture, an optional caption, and the commands it sends
// to the layout's script.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "math/color.h"
#include "motion/color_interpolator.h"
#include "motion/scalar_interpolator.h"

namespace audio { struct SoundEntry; }

namespace gui {

enum ControlType { kTypeNone = 0, kTypeStatic = 1, kTypeEditText = 2, kTypeButton = 3, kTypePanel = 4 };
enum TextAlign { kAlignStart = 0, kAlignCenter = 1, kAlignEnd = 2 };

// Timing of a move or resize: 0 at once, 1 linear over steps, 2 chase; others do nothing.
struct Timing {
  int mode = 0;
  int steps = 0;
  float gain = 0;
  float maxSpeed = 1e10f;
  float maxAccelerate = 1e10f;
};
void Drive(ScalarInterpolator& value, float target, const Timing& t);

// Opaque white and transparent white: the two short colour forms (-1, -2).
constexpr Color4 kOpaqueWhite{1, 1, 1, 1};
constexpr Color4 kClearWhite{1, 1, 1, 0};

// A layer is drawn only while its alpha is above this.
constexpr float kMinDrawnAlpha = 16.0f / 255.0f;

struct ControlImage {
  int rect = -1;  // atlas rectangle; -1 none
  int mode = 0;   // blend: 0 normal, 1 additive, 2 inverse
  ColorInterpolator color;
};

struct UIControl {
  std::string name;
  int type = kTypeNone;
  std::string text;
  int alignH = kAlignStart, alignV = kAlignStart;
  std::string group;
  std::vector<ControlImage> images;
  ScalarInterpolator x, y, width, height;
  float layoutX = 0, layoutY = 0, layoutWidth = 0, layoutHeight = 0;
  float cmdLClick = 0, cmdRClick = 0, cmdContact = 0, cmdLoseContact = 0;
  audio::SoundEntry* sndContact = nullptr;
  audio::SoundEntry* sndLoseContact = nullptr;
  audio::SoundEntry* sndLClick = nullptr;
  audio::SoundEntry* sndRClick = nullptr;
  bool enabled = true;
  int contact = 0;

  // Both edges included.
  bool Contains(float px, float py) const;
  // One logic step of the position, size and layer colours.
  void Step();

  void MoveTo(float tx, float ty, const Timing& t);
  void MoveBy(float dx, float dy, const Timing& t) { MoveTo(x.value + dx, y.value + dy, t); }
  void Resize(float w, float h, const Timing& t);
  void ResizeFromCenter(float w, float h, const Timing& t);
  void RestorePosition(const Timing& t) { MoveTo(layoutX, layoutY, t); }
  void RestoreSize(int steps);
  // Fades one layer; a layer number outside the control does nothing.
  void FadeLayer(int layer, int steps, const Color4& to);
  // Cross-fades to one layer: it fades to `to`, every other to transparent white.
  void Switch(int layer, int steps, const Color4& to);
  // Sets the caption; every '#' becomes a line break.
  void SetText(std::string_view caption);
};

}  // namespace gui
