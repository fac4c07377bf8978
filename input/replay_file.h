// Input replays: every logic step's input, written while a game runs (--record) and read
// back instead of the devices (--replay), so a run can be repeated exactly.
//
// A step holds what the game saw before and during that step: the window's input events
// in arrival order (mouse points already on the virtual 640 x 480 screen), the key state
// of all 256 virtual-key codes, the keys pressed since the poll before (a key pressed and
// released between two polls among them) and the joystick reading taken by the step's
// poll, and the cursor readings the selection box made while dragging.
//
// File: "ORVRPLAY", format number, body length, body, CRC-32 of everything before it;
// all numbers little-endian. The body starts with the random generator's state and how
// the joystick opened; each step then stores only what changed since the step before,
// and its presses only when they are more than the keys that went down since then.
// Format 1 (before presses were kept) still reads: its presses are those keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/joystick.h"

namespace input {

inline constexpr std::uint32_t kReplayFormat = 2;
inline constexpr std::uint32_t kOldestReplayFormat = 1;
// The most steps a replay holds: about 4.6 hours of play, and a bound on what a file
// can make the reader allocate.
inline constexpr std::uint32_t kMaxReplaySteps = 1u << 20;

struct InputEvent {
  enum Kind : std::uint8_t { Move, LeftDown, LeftUp, RightDown, Wheel, Pause, Quit };
  Kind kind = Move;
  std::int32_t x = 0, y = 0;  // virtual point; for Wheel x is +1 or -1
  bool operator==(const InputEvent&) const = default;
};

// One reading of the cursor relative to the window's outer corner.
struct CursorSample {
  bool ok = false;  // false: there was no window to ask
  bool leftDown = false;
  std::int32_t x = 0, y = 0;
  bool operator==(const CursorSample&) const = default;
};

using KeyBits = std::array<std::uint8_t, 32>;  // bit (vk & 7) of byte vk / 8: key vk down

struct ReplayStep {
  std::vector<InputEvent> events;
  KeyBits keys{};
  KeyBits pressed{};  // every key that went down since the poll before
  platform::JoystickReading joystick{};
  std::vector<CursorSample> cursor;
  bool operator==(const ReplayStep&) const;
};

// How opening the joystick went at start-up, so a replay sends the same message.
enum class JoystickOpen : std::uint8_t { NotTried, Connected, RequestFailed, Unplugged, NoDriver, Other };

struct Replay {
  std::uint32_t seed = 1;  // the random generator's state when the game started
  JoystickOpen joystick = JoystickOpen::NotTried;
  // Steps run, in order; the last one may hold only the events that ended the run.
  std::vector<ReplayStep> steps;
};

// The initial joystick reading of a step before any poll (the device's start state).
platform::JoystickReading StartJoystick();

inline bool KeyBit(const KeyBits& k, int vk) { return vk >= 0 && vk < 256 && (k[vk >> 3] >> (vk & 7)) & 1; }
inline void SetKeyBit(KeyBits& k, int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  if (down) k[vk >> 3] |= std::uint8_t(1u << (vk & 7));
  else k[vk >> 3] &= std::uint8_t(~(1u << (vk & 7)));
}

// The keys down in now that were up in before.
KeyBits KeysWentDown(const KeyBits& before, const KeyBits& now);

std::string EncodeReplay(const Replay& r);
// False with a reason in error ("truncated ...", "recorded by another version ...",
// "corrupt ...", "not a replay file") when the bytes are not a whole replay of this format.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& error);

bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error);
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace input
