/*
 * Wraps SDL's joystick API so callers get readings in the fixed ranges that joystick.h describes.
 * Joystick brings the SDL joystick subsystem up lazily in Open and releases it in Close, with Impl
 * holding the device and whether the subsystem is up. Read refreshes SDL's state, then builds a
 * whole JoystickReading before copying it to the caller, so a failed read leaves out untouched.
 * JoystickAxisValue and JoystickHatValue do the scale conversions. VirtualJoystick attaches an SDL
 * virtual device that tests drive through its setters.
 */
#include "platform/joystick.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

struct Joystick::Impl {
  SDL_Joystick* device = nullptr;
  bool systemUp = false;
};

Joystick::Joystick() : impl_(std::make_unique<Impl>()) {}
Joystick::~Joystick() { Close(); }

JoystickResult Joystick::Open() {
  // A second Open on an open device neither re-inits the subsystem nor reopens.
  if (impl_->device) return JoystickResult::Ok;
  if (!impl_->systemUp) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return JoystickResult::NoDriver;
    impl_->systemUp = true;
  }
  // The subsystem stays up on this path, so Close (or the destructor) still shuts it down.
  if (SDL_NumJoysticks() <= 0) return JoystickResult::Unplugged;
  impl_->device = SDL_JoystickOpen(0);
  return impl_->device ? JoystickResult::Ok : JoystickResult::RequestFailed;
}

bool Joystick::IsOpen() const { return impl_->device != nullptr; }

void Joystick::Close() {
  if (impl_->device) SDL_JoystickClose(impl_->device);
  impl_->device = nullptr;
  if (impl_->systemUp) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  impl_->systemUp = false;
}

JoystickResult Joystick::Read(JoystickReading& out) {
  SDL_Joystick* j = impl_->device;
  if (!j) return JoystickResult::ParameterError;
  // Refreshes the state of opened joysticks, so the reads below see current values without an
  // event pump.
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(j)) return JoystickResult::Unplugged;
  JoystickReading r;
  int axes = std::min(SDL_JoystickNumAxes(j), 6);
  // Axes the device lacks read as rest: JoystickAxisValue(0) is 32767.
  for (int i = 0; i < 6; ++i) r.axes[i] = JoystickAxisValue(i < axes ? SDL_JoystickGetAxis(j, i) : 0);
  // Capped at 32 so that 1u << i stays inside the 32-bit mask.
  int buttons = std::min(SDL_JoystickNumButtons(j), 32);
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(j, i)) {
      r.buttons |= 1u << i;
      ++r.buttonCount;
    }
  }
  r.pov = SDL_JoystickNumHats(j) > 0 ? JoystickHatValue(SDL_JoystickGetHat(j, 0)) : 65535;
  out = r;
  return JoystickResult::Ok;
}

std::uint32_t JoystickAxisValue(int v) {
  v = std::clamp(v, -32768, 32767);
  // Rest (0) lands on 32767; each half is stretched to reach 0 and 65535.
  if (v >= 0) return 32767u + static_cast<std::uint32_t>((v * 32768 + 16383) / 32767);
  // Division truncates toward zero. For v = -32768 this gives 32767 + (-32767) = 0, and for v = -1
  // it gives 32766.
  return static_cast<std::uint32_t>(32767 + (v * 32767 - 16384) / 32768);
}

std::uint32_t JoystickHatValue(int hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // SDL_HAT_CENTERED and any other bit pattern land here.
    default: return 65535;
  }
}

VirtualJoystick::VirtualJoystick(int axes, int buttons, int hats) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
  if (index_ >= 0) handle_ = SDL_JoystickOpen(index_);
  // If the device attached but would not open, it is detached again so that Attached() reports
  // false.
  if (!handle_ && index_ >= 0) {
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
}

VirtualJoystick::~VirtualJoystick() {
  if (handle_) SDL_JoystickClose(static_cast<SDL_Joystick*>(handle_));
  if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualJoystick::SetAxis(int axis, int v) {
  if (handle_) SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(handle_), axis, static_cast<Sint16>(std::clamp(v, -32768, 32767)));
}
void VirtualJoystick::SetButton(int button, bool down) {
  if (handle_) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(handle_), button, down ? 1 : 0);
}
void VirtualJoystick::SetHat(int hat, int bits) {
  if (handle_) SDL_JoystickSetVirtualHat(static_cast<SDL_Joystick*>(handle_), hat, static_cast<Uint8>(bits));
}

}  // namespace platform
