// The scene fog: linear table fog whose colour and distances fade by interpolators.
#pragma once
#include <cstdint>

#include "motion/color_interpolator.h"
#include "motion/scalar_interpolator.h"

namespace gfx { class Device; }

class CFog {
 public:
  CFog();

  // Fog on, linear, with the current colour, start and end.
  void Enable();
  void Disable();
  // frames 0: at once and sent to the device; otherwise a linear fade from the current value.
  void ChangeColor(const Color4& c, int frames);
  void ChangeNear(float distance, int frames);
  void ChangeFar(float distance, int frames);
  // The scene-member contract (app/scene_member.h). Step, once per logic step: steps
  // the values and sends those still moving to the device. Fog is device state, not a
  // draw pass, and it keeps its settings across scenes: Draw, Clear and Release do
  // nothing.
  void Step();
  void Draw() {}
  void Clear() {}
  void Release() {}

  ColorInterpolator color;
  ScalarInterpolator nearDistance, farDistance;
  uint8_t enabled = 0;
};
