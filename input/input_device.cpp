/*
 * Implements the input device that scripts query. Create or CreateForReplay sets up the state.
 * Each logic step then fills keyDown, keyPressed and keyboardState, either from Poll reading the
 * live keyboard and joystick or from Play copying a recorded step. The Check functions answer from
 * those arrays and the stored joystick reading, and joystick problems are reported on the debug
 * link. A single file-level Binding holds the device pointer that the script functions reach
 * through Bound.
 */
#include "input/input_device.h"

#include <numbers>

#include "platform/keys.h"
#include "shell/report.h"

namespace input {

namespace {

Binding g_binding;

void NoJoystick() { report::LinkMessage("No joystick detected."); }

// Only the three failure results have a message; Ok and any other result give null, so Create
// reports nothing for them.
const char* OpenMessage(platform::JoystickResult r) {
  switch (r) {
    case platform::JoystickResult::RequestFailed: return "Joystick Request Failure.";
    case platform::JoystickResult::Unplugged: return "Joystick is not Connected.";
    case platform::JoystickResult::NoDriver: return "No Joystick Installed on the System.";
    default: return nullptr;
  }
}

const char* ReadMessage(platform::JoystickResult r) {
  switch (r) {
    case platform::JoystickResult::ParameterError: return "Joystick State Updating Failure: Invalid Parameters";
    case platform::JoystickResult::RequestFailed: return "Joystick State Updating Failure: Request Failure";
    case platform::JoystickResult::Unplugged: return "Joystick State Updating Failure: Not Connected";
    case platform::JoystickResult::NoDriver: return "Joystick State Updating Failure: No Driver";
    default: return nullptr;
  }
}

// The platform result is kept as a JoystickOpen so a replay can store it; any result not listed
// here becomes Other.
JoystickOpen OpenedAs(platform::JoystickResult r) {
  switch (r) {
    case platform::JoystickResult::Ok: return JoystickOpen::Connected;
    case platform::JoystickResult::RequestFailed: return JoystickOpen::RequestFailed;
    case platform::JoystickResult::Unplugged: return JoystickOpen::Unplugged;
    case platform::JoystickResult::NoDriver: return JoystickOpen::NoDriver;
    default: return JoystickOpen::Other;
  }
}

// The messages are the platform ones, so a replayed start-up prints the same text as the recorded
// run; NotTried, Connected and Other print nothing.
const char* OpenMessage(JoystickOpen o) {
  switch (o) {
    case JoystickOpen::RequestFailed: return OpenMessage(platform::JoystickResult::RequestFailed);
    case JoystickOpen::Unplugged: return OpenMessage(platform::JoystickResult::Unplugged);
    case JoystickOpen::NoDriver: return OpenMessage(platform::JoystickResult::NoDriver);
    default: return nullptr;
  }
}

}  // namespace

// Example with d = 0.1: h = 1638.35 and s ≈ 1.111, so raw 65535 gives (65535 − 32767 − 1638.35) ·
// 1.111 / 256 ≈ 135.1, raw 0 gives about −135.1, and any raw between 31128.65 and 34405.35 gives
// 0. The !(d < 1) test also sends a NaN dead zone to 0.
float MapAxis(std::uint32_t raw, float d) {
  // A dead zone of 1 (or more) would scale by infinity: the stick then reads as at rest.
  if (!(d < 1.0f)) return 0.0f;
  const float v = static_cast<float>(raw);
  const float h = d * 32767.0f * 0.5f;
  const float s = 1.0f / (1.0f - d);
  if (v > 32767.0f + h) return (v - 32767.0f - h) * s / 256.0f;
  if (v < 32767.0f - h) return (v - 32767.0f + h) * s / 256.0f;
  return 0.0f;
}

// Every array and flag is reset before the early return, so a headless start and CreateForReplay
// begin from the same cleared state.
void InputDevice::Create(bool openJoystick, float zone) {
  deadZone = zone;
  keyDown.fill(0);
  keyPressed.fill(0);
  keyboardState.fill(0);
  // 1 means not filtered, so after start-up every key is unfiltered.
  filter.fill(1);
  acquired = true;
  replaying = false;
  joystick = StartJoystick();  // no reading until the first poll
  joystickConnected = false;
  opened = JoystickOpen::NotTried;
  if (!openJoystick) return;
  platform::JoystickResult r = device_.Open();
  opened = OpenedAs(r);
  joystickConnected = opened == JoystickOpen::Connected;
  if (const char* m = OpenMessage(opened)) report::LinkMessage(m);
  if (joystickConnected) device_.Read(joystick);  // a first reading
}

// Create(false) opens no device. The recorded outcome then replaces the NotTried that Create left,
// and joystickConnected follows it, so the joystick queries behave as they did in the recorded
// run.
void InputDevice::CreateForReplay(JoystickOpen how, float zone) {
  Create(false, zone);
  replaying = true;
  opened = how;
  joystickConnected = how == JoystickOpen::Connected;
  if (const char* m = OpenMessage(how)) report::LinkMessage(m);
}

void InputDevice::Poll() {
  // While replaying, the arrays keep what Play set; no device is read.
  if (replaying) return;
  if (joystickConnected) {
    platform::JoystickResult r = device_.Read(joystick);
    if (const char* m = ReadMessage(r)) report::LinkMessage(m);
  }
  // The presses are taken as one set per poll, while the down state is read key by key.
  const std::bitset<256> presses = platform::TakeKeyPresses();
  for (int k = 0; k < 256; ++k) {
    keyDown[k] = platform::VirtualKeyDown(k) ? 1 : 0;
    keyPressed[k] = presses[static_cast<std::size_t>(k)] ? 1 : 0;
  }
  // Without focus, keyboardState stays zeroed as Unacquire left it, while keyDown and keyPressed
  // still update.
  if (!acquired) return;
  for (int k = 0; k < 256; ++k) keyboardState[k] = keyDown[k] ? 0x80 : 0;
}

void InputDevice::Play(const KeyBits& keys, const KeyBits& pressed, const platform::JoystickReading& reading) {
  // This must run before keyDown is overwritten, because KeysDown reads the previous step's
  // keyDown. Example: key 65 up in the last step and down in keys counts as pressed even when its
  // bit in pressed is clear.
  const KeyBits wentDown = KeysWentDown(KeysDown(), keys);
  for (int k = 0; k < 256; ++k) {
    keyDown[k] = KeyBit(keys, k) ? 1 : 0;
    keyPressed[k] = KeyBit(pressed, k) || KeyBit(wentDown, k) ? 1 : 0;
  }
  // Cleared first so that without focus it reads all zero, the same as after Unacquire.
  keyboardState.fill(0);
  if (acquired)
    for (int k = 0; k < 256; ++k) keyboardState[k] = keyDown[k] ? 0x80 : 0;
  joystick = reading;
}

KeyBits InputDevice::KeysDown() const {
  KeyBits bits{};
  for (int k = 0; k < 256; ++k) SetKeyBit(bits, k, keyDown[k] != 0);
  return bits;
}

KeyBits InputDevice::KeysPressed() const {
  KeyBits bits{};
  for (int k = 0; k < 256; ++k) SetKeyBit(bits, k, keyPressed[k] != 0);
  return bits;
}

void InputDevice::Unacquire() {
  acquired = false;
  keyboardState.fill(0);
}

void InputDevice::Release() {
  Unacquire();
  device_.Close();
  joystickConnected = false;
}

// The key state now. Keys change only between steps (window events are taken before a
// step), so within a step this is the state the poll recorded, which a replay sets.
float InputDevice::CheckKeyDown(int vk) const {
  // A replay answers from keyDown, with codes outside 1..255 giving 0. A live run asks the
  // platform for the current state.
  if (replaying) return vk > 0 && vk < 256 && keyDown[vk] ? 1.0f : 0.0f;
  return platform::VirtualKeyDown(vk) ? 1.0f : 0.0f;
}

// Presses belong to steps: live or replayed, the answer is what the step's poll took.
float InputDevice::CheckKeyPressed(int vk) const { return vk > 0 && vk < 256 && keyPressed[vk] ? 1.0f : 0.0f; }

float InputDevice::CheckAxisState(int axis) const {
  if (!joystickConnected) {
    NoJoystick();
    return 0.0f;
  }
  // Only axis indexes 0 to 5 are looked up.
  if (axis < 0 || axis > 5) {
    report::LinkMessage("This axis is not supported.");
    return 0.0f;
  }
  return MapAxis(joystick.axes[axis], deadZone);
}

float InputDevice::CheckJSButtonDown(int n) const {
  if (!joystickConnected) {
    NoJoystick();
    return 0.0f;
  }
  // buttons is a bit mask with bit n for button n, so only n from 0 to 31 can be read. A reading
  // with buttonCount 0 reports every button as up.
  if (joystick.buttonCount == 0 || n < 0 || n > 31) return 0.0f;
  return (joystick.buttons >> n) & 1u ? 1.0f : 0.0f;
}

float InputDevice::CheckJSPOV() const {
  if (!joystickConnected) {
    NoJoystick();
    return -1.0f;
  }
  // 65535 reads as no direction and gives −1. Any other value is hundredths of a degree turned
  // into radians: 9000 gives 90° ≈ 1.5708.
  if (joystick.pov == 65535) return -1.0f;
  return static_cast<float>(joystick.pov / 100.0 * std::numbers::pi / 180.0);
}

// Keys outside 0..255 are ignored without a message.
void InputDevice::FilterKey(int key) {
  if (key >= 0 && key <= 255) filter[key] = 0;
}

void InputDevice::UnFilterKey(int key) {
  if (key >= 0 && key <= 255) filter[key] = 1;
}

// The binding is copied into a file-level global, and Bound returns that copy; binding again
// replaces the device for every script function.
void Bind(const Binding& binding) { g_binding = binding; }
const Binding& Bound() { return g_binding; }

}  // namespace input
