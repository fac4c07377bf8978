/*
 * Converts Replay records to and from the replay file bytes. EncodeReplay writes the body (seed,
 * joystick outcome, step count, then each step through PutStep as a delta against the step before)
 * and wraps it in magic, format, body length and a trailing CRC-32 of everything before.
 * DecodeReplay checks magic, header size, format range, exact length and checksum before parsing
 * anything. It then reads each step with GetStep into a record pre-filled with the previous step's
 * keys and joystick, so unchanged parts carry over. Encoder and decoder start from the same
 * baseline of zero keys and StartJoystick.
 */
#include "input/replay_file.h"

#include <cstring>

#include "platform/crc32.h"
#include "platform/fs.h"

namespace input {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'R', 'P', 'L', 'A', 'Y'};
// 16 bytes precede the body.
constexpr std::size_t kHeader = 8 + 4 + 4;  // magic, format, body length
// Step flags: what the step stores.
enum : std::uint8_t { kKeys = 1, kJoystick = 2, kEvents = 4, kCursor = 8, kPressed = 16 };

void Put8(std::string& s, std::uint8_t v) { s.push_back(static_cast<char>(v)); }
// Least significant byte first, matching Get32 and Reader::U32.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the body; every read past the end marks the reader as failed.
struct Reader {
  std::string_view in;
  std::size_t at = 0;
  bool failed = false;
  std::uint8_t U8() {
    if (at + 1 > in.size()) return Fail();
    return static_cast<std::uint8_t>(in[at++]);
  }
  std::uint32_t U32() {
    if (at + 4 > in.size()) return Fail();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(in[at++])) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // at is moved to the end, so every later read fails too and returns 0; a failed U32 also yields
  // 0.
  std::uint8_t Fail() {
    failed = true;
    at = in.size();
    return 0;
  }
};

// No bounds check here; DecodeReplay checks the sizes before each call.
std::uint32_t Get32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(s[at + i])) << (8 * i);
  return v;
}

bool SameJoystick(const platform::JoystickReading& a, const platform::JoystickReading& b) {
  return a.axes == b.axes && a.buttons == b.buttons && a.buttonCount == b.buttonCount && a.pov == b.pov;
}

// The step layout is flags, keys (32 bytes), pressed (32), joystick (the axes then buttons,
// buttonCount, pov as 32-bit words), events, cursor; GetStep must read in this order. Example: a
// key tapped between two polls leaves keys unchanged, but pressed then differs from the keys that
// went down, so kPressed is set and 32 bytes are stored.
void PutStep(std::string& s, const ReplayStep& step, const ReplayStep& before) {
  std::uint8_t flags = 0;
  if (step.keys != before.keys) flags |= kKeys;
  if (!SameJoystick(step.joystick, before.joystick)) flags |= kJoystick;
  if (!step.events.empty()) flags |= kEvents;
  if (!step.cursor.empty()) flags |= kCursor;
  if (step.pressed != KeysWentDown(before.keys, step.keys)) flags |= kPressed;
  Put8(s, flags);
  if (flags & kKeys) s.append(reinterpret_cast<const char*>(step.keys.data()), step.keys.size());
  if (flags & kPressed) s.append(reinterpret_cast<const char*>(step.pressed.data()), step.pressed.size());
  if (flags & kJoystick) {
    for (std::uint32_t a : step.joystick.axes) Put32(s, a);
    Put32(s, step.joystick.buttons);
    Put32(s, step.joystick.buttonCount);
    Put32(s, step.joystick.pov);
  }
  if (flags & kEvents) {
    // A count, then 9 bytes per event: the kind byte and two 32-bit coordinates, the size Count
    // checks against.
    Put32(s, static_cast<std::uint32_t>(step.events.size()));
    for (const InputEvent& e : step.events) {
      Put8(s, e.kind);
      Put32(s, static_cast<std::uint32_t>(e.x));
      Put32(s, static_cast<std::uint32_t>(e.y));
    }
  }
  if (flags & kCursor) {
    Put32(s, static_cast<std::uint32_t>(step.cursor.size()));
    for (const CursorSample& c : step.cursor) {
      // Bit 0 is ok and bit 1 is leftDown; GetStep rejects any byte above 3.
      Put8(s, std::uint8_t((c.ok ? 1 : 0) | (c.leftDown ? 2 : 0)));
      Put32(s, static_cast<std::uint32_t>(c.x));
      Put32(s, static_cast<std::uint32_t>(c.y));
    }
  }
}

// A list length that the remaining bytes can hold (each entry takes at least `size`).
bool Count(Reader& r, std::size_t size, std::uint32_t& n) {
  // Zero is refused because an empty list is stored by leaving its flag clear. The bound keeps
  // resize within what the remaining bytes can hold: with 20 bytes left and 9 per entry, at most 2
  // entries pass.
  n = r.U32();
  return !r.failed && n > 0 && n <= (r.in.size() - r.at) / size;
}

// step holds the step before's keys and joystick reading.
bool GetStep(Reader& r, std::uint32_t format, ReplayStep& step, std::string& error) {
  std::uint8_t flags = r.U8();
  // Format 1 never wrote kPressed, so in those files that bit counts as unknown and is rejected.
  const std::uint8_t known = kKeys | kJoystick | kEvents | kCursor | (format >= 2 ? kPressed : 0);
  if (r.failed || (flags & ~known)) {
    error = "a step with unknown contents";
    return false;
  }
  // The old keys are saved before being overwritten so that presses not stored in the step are
  // derived as the keys that went down.
  const KeyBits before = step.keys;
  if (flags & kKeys)
    for (std::uint8_t& b : step.keys) b = r.U8();
  if (flags & kPressed)
    for (std::uint8_t& b : step.pressed) b = r.U8();
  else
    step.pressed = KeysWentDown(before, step.keys);
  if (flags & kJoystick) {
    for (std::uint32_t& a : step.joystick.axes) a = r.U32();
    step.joystick.buttons = r.U32();
    step.joystick.buttonCount = r.U32();
    step.joystick.pov = r.U32();
  }
  std::uint32_t n = 0;
  // Events and cursor samples never carry over from the step before, unlike keys and joystick.
  step.events.clear();
  if (flags & kEvents) {
    if (!Count(r, 9, n)) {
      error = "an event list longer than the file";
      return false;
    }
    step.events.resize(n);
    for (InputEvent& e : step.events) {
      std::uint8_t kind = r.U8();
      // Kinds 0 through Quit are accepted.
      if (kind > InputEvent::Quit) {
        error = "an unknown event kind " + std::to_string(kind);
        return false;
      }
      e.kind = static_cast<InputEvent::Kind>(kind);
      e.x = r.I32();
      e.y = r.I32();
    }
  }
  step.cursor.clear();
  if (flags & kCursor) {
    if (!Count(r, 9, n)) {
      error = "a cursor list longer than the file";
      return false;
    }
    step.cursor.resize(n);
    for (CursorSample& c : step.cursor) {
      std::uint8_t bits = r.U8();
      if (bits > 3) {
        error = "a bad cursor reading";
        return false;
      }
      c.ok = bits & 1;
      c.leftDown = bits & 2;
      c.x = r.I32();
      c.y = r.I32();
    }
  }
  // Reads of keys, presses and joystick are not checked one by one; a short body shows up here
  // through the failed flag.
  if (r.failed) error = "a step cut short";
  return !r.failed;
}

}  // namespace

bool ReplayStep::operator==(const ReplayStep& o) const {
  return events == o.events && keys == o.keys && pressed == o.pressed && SameJoystick(joystick, o.joystick) &&
         cursor == o.cursor;
}

KeyBits KeysWentDown(const KeyBits& before, const KeyBits& now) {
  KeyBits down{};
  // Example: before 0b0011, now 0b0110 gives 0b0100.
  for (std::size_t i = 0; i < down.size(); ++i) down[i] = static_cast<std::uint8_t>(now[i] & ~before[i]);
  return down;
}

platform::JoystickReading StartJoystick() {
  platform::JoystickReading j{};
  j.pov = 0;
  return j;
}

std::uint32_t Crc32(std::string_view bytes) { return platform::Crc32(bytes); }

std::string EncodeReplay(const Replay& r) {
  std::string body;
  Put32(body, r.seed);
  Put8(body, static_cast<std::uint8_t>(r.joystick));
  Put32(body, static_cast<std::uint32_t>(r.steps.size()));
  // Zero keys and StartJoystick are the same baseline DecodeReplay uses, so the first step stores
  // only what differs from it.
  ReplayStep before;
  before.joystick = StartJoystick();
  for (const ReplayStep& step : r.steps) {
    PutStep(body, step, before);
    before = step;
  }
  std::string out(kMagic, sizeof kMagic);
  Put32(out, kReplayFormat);
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  // The checksum covers the magic, format, length and body.
  Put32(out, Crc32(out));
  return out;
}

bool DecodeReplay(std::string_view bytes, Replay& out, std::string& error) {
  out = Replay{};
  // The magic is checked first, so a file of another kind reports "not a replay file" rather than
  // truncation.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a replay file";
    return false;
  }
  if (bytes.size() < kHeader) {
    error = "truncated: the header is cut short";
    return false;
  }
  const std::uint32_t format = Get32(bytes, 8);
  if (format < kOldestReplayFormat || format > kReplayFormat) {
    error = "recorded by another version (format " + std::to_string(format) + "; this program reads formats " +
            std::to_string(kOldestReplayFormat) + " to " + std::to_string(kReplayFormat) + ")";
    return false;
  }
  // whole = 16 + length + 4; a body of 100 bytes needs exactly 120, and any byte more or less is
  // rejected.
  const std::size_t length = Get32(bytes, 12);
  const std::size_t whole = kHeader + length + 4;
  if (bytes.size() < whole) {
    error = "truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(whole) + " bytes";
    return false;
  }
  if (bytes.size() > whole) {
    error = "corrupt: " + std::to_string(bytes.size() - whole) + " bytes after the end";
    return false;
  }
  if (Crc32(bytes.substr(0, whole - 4)) != Get32(bytes, whole - 4)) {
    error = "corrupt: the checksum does not match";
    return false;
  }
  Reader r{bytes.substr(kHeader, length)};
  out.seed = r.U32();
  std::uint8_t open = r.U8();
  std::uint32_t steps = r.U32();
  // Each step takes at least its flag byte, so a count above the bytes left cannot be genuine;
  // this check and kMaxReplaySteps bound the resize.
  if (r.failed || open > static_cast<std::uint8_t>(JoystickOpen::Other) || steps > kMaxReplaySteps ||
      steps > r.in.size() - r.at) {
    error = "corrupt: a bad start record";
    out = Replay{};
    return false;
  }
  out.joystick = static_cast<JoystickOpen>(open);
  out.steps.resize(steps);
  ReplayStep before;
  before.joystick = StartJoystick();
  for (std::uint32_t i = 0; i < steps; ++i) {
    ReplayStep& step = out.steps[i];
    // Pre-filled so that a step without kKeys or kJoystick keeps the previous values.
    step.keys = before.keys;
    step.joystick = before.joystick;
    std::string why;
    if (!GetStep(r, format, step, why)) {
      error = "corrupt: step " + std::to_string(i + 1) + ": " + why;
      out = Replay{};
      return false;
    }
    before = step;
  }
  // Bytes left inside the body after the last step make the file corrupt.
  if (r.at != r.in.size()) {
    error = "corrupt: bytes left after the last step";
    out = Replay{};
    return false;
  }
  return true;
}

bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error) {
  if (platform::WriteFileAtomic(path, EncodeReplay(r))) return true;
  error = "cannot write '" + path + "'";
  return false;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string& error) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    error = "cannot read '" + path + "'";
    return false;
  }
  return DecodeReplay(bytes, out, error);
}

}  // namespace input
