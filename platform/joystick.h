// Joystick 1 through SDL's joystick API, read into the fields of the classic
// extended-position record: six axes 0..65535 (centre 32767), button bits, the number of
// buttons pressed and the hat in hundredths of a degree (65535 centred).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace platform {

struct JoystickReading {
  std::array<std::uint32_t, 6> axes{};  // X, Y, Z, R, U, V
  std::uint32_t buttons = 0;            // bit n: button n down
  std::uint32_t buttonCount = 0;        // buttons pressed
  std::uint32_t pov = 65535;            // hundredths of a degree clockwise from forward
};

enum class JoystickResult { Ok, NoDriver, Unplugged, RequestFailed, ParameterError };

// The first joystick, opened once; one plugged in later is never looked for.
class Joystick {
 public:
  Joystick();
  ~Joystick();
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  // Brings up the joystick system and opens device 0. NoDriver: the system could not
  // start; Unplugged: no device; RequestFailed: the device did not open.
  JoystickResult Open();
  // Reads the present state. Unplugged once the device has gone.
  JoystickResult Read(JoystickReading& out);
  bool IsOpen() const;
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// SDL's axis value (-32768..32767) on the 0..65535 scale with rest at 32767.
std::uint32_t JoystickAxisValue(int sdlValue);
// SDL's hat bits as hundredths of a degree, 65535 when centred.
std::uint32_t JoystickHatValue(int sdlHat);

// A virtual device for tests: it appears as the next joystick SDL lists.
class VirtualJoystick {
 public:
  VirtualJoystick(int axes, int buttons, int hats);
  ~VirtualJoystick();
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;
  bool Attached() const { return index_ >= 0; }
  void SetAxis(int axis, int sdlValue);
  void SetButton(int button, bool down);
  // 0 centred; 1 up, 2 right, 4 down, 8 left, combined for diagonals.
  void SetHat(int hat, int bits);

 private:
  int index_ = -1;
  void* handle_ = nullptr;
};

}  // namespace platform
