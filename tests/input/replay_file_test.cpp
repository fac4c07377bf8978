// The replay file: what is written reads back the same, whatever changes between steps,
// and damaged bytes are refused with the reason.
#include <gtest/gtest.h>

#include "input/replay_file.h"

namespace {

using input::InputEvent;

input::Replay Sample() {
  input::Replay r;
  r.seed = 0xDEADBEEF;
  r.joystick = input::JoystickOpen::Unplugged;
  r.steps.resize(5);
  for (auto& s : r.steps) s.joystick = input::StartJoystick();
  r.steps[0].events = {{InputEvent::Move, 639, 479}, {InputEvent::Wheel, -1, 0}, {InputEvent::Pause}};
  input::SetKeyBit(r.steps[1].keys, 255, true);
  input::SetKeyBit(r.steps[1].keys, 1, true);
  r.steps[2] = r.steps[1];  // unchanged: stored as nothing
  r.steps[2].events.clear();
  r.steps[3].joystick.axes = {0, 65535, 32767, 1, 2, 3};
  r.steps[3].joystick.buttons = 0x80000001u;
  r.steps[3].joystick.pov = 27000;
  r.steps[3].cursor = {{true, true, -5, 700}, {false, false, 0, 0}};
  r.steps[4].events = {{InputEvent::Quit}};
  r.steps[1].pressed = r.steps[1].keys;           // as a poll finds them: stored as nothing
  input::SetKeyBit(r.steps[3].pressed, 32, true);  // a tap between two steps
  return r;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
  const input::Replay r = Sample();
  input::Replay back;
  std::string error;
  ASSERT_TRUE(input::DecodeReplay(input::EncodeReplay(r), back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.joystick, r.joystick);
  EXPECT_EQ(back.steps, r.steps);
  EXPECT_TRUE(input::KeyBit(back.steps[2].keys, 255));
  EXPECT_FALSE(input::KeyBit(back.steps[0].keys, 255));

  input::Replay empty;
  ASSERT_TRUE(input::DecodeReplay(input::EncodeReplay(empty), back, error)) << error;
  EXPECT_TRUE(back.steps.empty());
}

// A file of format 1 (written before presses were kept) reads as it always did, and its
// presses are the keys each step found newly down.
TEST(ReplayFile, FormatOneReadsWithPressesFromTheKeys) {
  input::Replay r = Sample();
  r.steps[3].pressed = {};
  std::string bytes = input::EncodeReplay(r);  // no step needs its presses stored
  bytes[8] = 1;
  bytes.resize(bytes.size() - 4);
  const std::uint32_t crc = input::Crc32(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  input::Replay back;
  std::string error;
  ASSERT_TRUE(input::DecodeReplay(bytes, back, error)) << error;
  EXPECT_EQ(back.steps, r.steps);
  EXPECT_TRUE(input::KeyBit(back.steps[1].pressed, 255));
  EXPECT_FALSE(input::KeyBit(back.steps[2].pressed, 255));
}

TEST(ReplayFile, DamagedBytesAreRefusedWithTheReason) {
  const std::string good = input::EncodeReplay(Sample());
  auto resealed = [](std::string bytes) {  // a valid checksum over bad contents
    bytes.resize(bytes.size() - 4);
    std::uint32_t crc = input::Crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return bytes;
  };
  auto sealed = [&](const std::string& body) {  // a whole file around a body
    std::string out = good.substr(0, 8) + std::string("\x01\0\0\0", 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    return resealed(out + body + "0000");
  };
  std::string longer(9, '\0');  // seed, joystick, step count, then one empty step each
  const std::uint32_t steps = input::kMaxReplaySteps + 1;
  for (int i = 0; i < 4; ++i) longer[5 + i] = static_cast<char>((steps >> (8 * i)) & 0xFF);
  longer.append(steps, '\0');
  std::string version = good, flag = good, kind = good;
  version[8] = 7;
  flag[16 + 9] = char(0x40);                  // the first step's flags
  kind[16 + 9 + 1 + 4] = char(InputEvent::Quit + 1);  // its first event's kind
  struct Case {
    const char* name;
    std::string bytes;
    const char* starts;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"header cut", good.substr(0, 10), "truncated: the header"},
      {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
      {"body cut", good.substr(0, 30), "truncated"},
      {"another format", version, "recorded by another version (format 7; this program reads formats 1 to 2)"},
      {"bytes after the end", good + "x", "corrupt"},
      {"checksum off", good.substr(0, good.size() - 1) + char(good.back() ^ 1), "corrupt: the checksum"},
      {"unknown step contents", resealed(flag), "corrupt: step 1"},
      {"unknown event", resealed(kind), "corrupt: step 1: an unknown event kind"},
      {"more steps than a replay holds", sealed(longer), "corrupt: a bad start record"},
  };
  for (const Case& c : cases) {
    input::Replay out;
    std::string error;
    EXPECT_FALSE(input::DecodeReplay(c.bytes, out, error)) << c.name;
    EXPECT_EQ(error.rfind(c.starts, 0), 0u) << c.name << ": " << error;
    EXPECT_TRUE(out.steps.empty()) << c.name;
  }
}

}  // namespace
