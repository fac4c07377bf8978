// InputDevice: the keyboard and joystick state that scripts poll, and the key filter
// table. One object, owned by the Frame; the script functions reach it through Bind.
#pragma once
#include <array>
#include <cstdint>

#include "input/replay_file.h"
#include "platform/joystick.h"

namespace input {

// An axis reading (0..65535, centre 32767) through the dead zone d (0..1): 0 inside
// 32767 +- d * 32767 / 2, growing continuously outside it to about +-128 * (1 - d/2) / (1 - d).
float MapAxis(std::uint32_t raw, float deadZone);

class InputDevice {
 public:
  // Start-up: keyboard state cleared, every key unfiltered, joystick record zeroed. With
  // openJoystick the first joystick is opened and its start-up message (if any) goes
  // to the debug link; without it (headless runs) no device is touched at all.
  void Create(bool openJoystick, float deadZone);
  // Replays: instead of opening the joystick, repeat how it opened in the recorded run
  // (its message included); from now on Poll reads no device, Play sets the state.
  void CreateForReplay(JoystickOpen opened, float deadZone);
  // Once per logic step, before the scripts run: the devices' state now.
  void Poll();
  // A replayed step's key state, presses and joystick reading, in place of a poll. A key
  // that went down since the step before counts as pressed whatever pressed says.
  void Play(const KeyBits& keys, const KeyBits& pressed, const platform::JoystickReading& reading);
  // The key state of the last poll, one bit per virtual-key code (for recording).
  KeyBits KeysDown() const;
  // The keys the last poll found pressed since the poll before.
  KeyBits KeysPressed() const;
  // Focus changes of the window: the keyboard state is kept only while active.
  void Acquire() { acquired = true; }
  void Unacquire();
  // Exit: closes the joystick.
  void Release();

  // The script functions; arguments are already integers.
  float CheckKeyDown(int virtualKey) const;
  float CheckKeyPressed(int virtualKey) const;
  float CheckAxisState(int axis) const;
  float CheckJSButtonDown(int button) const;
  float CheckJSPOV() const;
  void FilterKey(int key);
  void UnFilterKey(int key);
  void FilterAllKeys() { filter.fill(0); }
  void UnFilterAllKeys() { filter.fill(1); }

  platform::JoystickReading joystick{};
  std::array<std::uint8_t, 256> keyDown{};        // the last poll: 1 while a key is down
  std::array<std::uint8_t, 256> keyPressed{};     // the last poll: 1 if it went down since the poll before
  std::array<std::uint8_t, 256> keyboardState{};  // the last poll while active, 0x80 = down
  std::array<std::uint8_t, 256> filter{};         // 1 = not filtered
  bool joystickConnected = false;                 // decided once at start-up
  bool acquired = false;
  bool replaying = false;                         // the state comes from Play, not the devices
  JoystickOpen opened = JoystickOpen::NotTried;   // how opening the joystick went
  float deadZone = 0.1f;

 private:
  platform::Joystick device_;
};

// What the script functions act on: the Frame's input device. The app binds it once at
// start-up (app/bind.cpp); unbound, every query gives its "none" result.
struct Binding {
  InputDevice* device = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace input
