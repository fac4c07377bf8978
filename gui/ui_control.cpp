/*
 * Carries out a control's moves, resizes and colour fades by starting motions on its
 * interpolators. Motions advance only when Step is called, except that a timing of mode 0 sets the
 * value at once. Position and size share one timing, so both axes move together.
 */
#include "gui/ui_control.h"

namespace gui {

// A mode other than 0, 1 or 2 leaves the value and any motion already running untouched.
void Drive(ScalarInterpolator& value, float target, const Timing& t) {
  switch (t.mode) {
    case 0: value.Set(target); break;
    case 1: value.StartLinear(target, t.steps); break;
    case 2: value.StartChase(target, t.gain, t.maxSpeed, t.maxAccelerate, t.steps); break;
    default: break;
  }
}

// Both edges count, so a control of zero width still contains points on its left edge.
bool UIControl::Contains(float px, float py) const {
  return x.value <= px && px <= x.value + width.value && y.value <= py && py <= y.value + height.value;
}

void UIControl::Step() {
  x.Step();
  y.Step();
  width.Step();
  height.Step();
  for (ControlImage& i : images) i.color.Step();
}

void UIControl::MoveTo(float tx, float ty, const Timing& t) {
  Drive(x, tx, t);
  Drive(y, ty, t);
}

void UIControl::Resize(float w, float h, const Timing& t) {
  Drive(width, w, t);
  Drive(height, h, t);
}

void UIControl::ResizeFromCenter(float w, float h, const Timing& t) {
  // Shifts by half the size change so the centre stays: width 100 to 60 moves x by +20. The shift
  // uses the current size, so it runs before Resize starts.
  MoveBy((width.value - w) / 2, (height.value - h) / 2, t);
  Resize(w, h, t);
}

// More than zero steps gives a linear return to the layout size; otherwise it is set at once.
void UIControl::RestoreSize(int steps) { Resize(layoutWidth, layoutHeight, Timing{steps > 0 ? 1 : 0, steps}); }

void UIControl::FadeLayer(int layer, int steps, const Color4& to) {
  if (layer < 0 || layer >= static_cast<int>(images.size())) return;
  images[layer].color.StartLinearFromCurrent(to, steps);
}

void UIControl::Switch(int layer, int steps, const Color4& to) {
  // Every layer starts a fade; a layer number outside the range fades all of them to transparent
  // white.
  for (int i = 0; i < static_cast<int>(images.size()); ++i)
    images[i].color.StartLinearFromCurrent(i == layer ? to : kClearWhite, steps);
}

void UIControl::SetText(std::string_view caption) {
  text.assign(caption);
  for (char& c : text)
    if (c == '#') c = '\n';
}

}  // namespace gui
