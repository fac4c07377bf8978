// The overlay draws last, over a finished frame: it keeps the device's states and
// transforms as it found them, so the next frame starts where the game left it.
#pragma once
#include "platform/gfx/device.h"
#include "platform/gfx/device_base.h"

namespace devtools {

class KeptStates {
 public:
  explicit KeptStates(gfx::Device& d);
  ~KeptStates();
  KeptStates(const KeptStates&) = delete;
  KeptStates& operator=(const KeptStates&) = delete;

 private:
  gfx::Device& d_;
  const gfx::DeviceBase* base_;  // null: a device that does not tell its states
  gfx::RenderState states_;
  Matrix world_, view_, projection_;
};

// Unlit, unculled, untested, blended drawing for the overlay's own shapes and text.
void SetOverlayStates(gfx::Device& d);

}  // namespace devtools
