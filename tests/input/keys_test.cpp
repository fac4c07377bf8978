#include <gtest/gtest.h>

#include "input/input_device.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {

// SDL scancodes are the USB usage numbers.
constexpr int kScA = 4, kScZ = 29, kSc1 = 30, kSc0 = 39, kScReturn = 40, kScEscape = 41, kScSpace = 44,
              kScF1 = 58, kScF12 = 69, kScRight = 79, kScLeft = 80, kScDown = 81, kScUp = 82,
              kScKp0 = 98, kScKp5 = 93, kScLCtrl = 224, kScLShift = 225, kScRShift = 229, kScRAlt = 230,
              kScSemicolon = 51, kScInsert = 73, kScPause = 72;

TEST(VirtualKeyTable, ScancodesGiveTheWindowsCodes) {
  struct Case { int scancode, vk; } cases[] = {
      {kScA, 'A'},      {kScZ, 'Z'},       {kSc1, '1'},       {kSc0, '0'},     {kScReturn, 13},
      {kScEscape, 27},  {kScSpace, 32},    {kScF1, 112},      {kScF12, 123},   {kScLeft, 37},
      {kScUp, 38},      {kScRight, 39},    {kScDown, 40},     {kScKp0, 0x60},  {kScKp5, 0x65},
      {kScLCtrl, 0xA2}, {kScLShift, 0xA0}, {kScRShift, 0xA1}, {kScRAlt, 0xA5}, {kScSemicolon, 0xBA},
      {kScInsert, 0x2D}, {kScPause, 0x13}, {0, 0},            {-1, 0},         {100000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::VirtualKeyFromScancode(c.scancode), c.vk) << c.scancode;
}

TEST(VirtualKeyState, SidedModifiersHoldTheNeutralCodeUntilBothAreUp) {
  platform::ReleaseAllKeys();
  platform::NoteScancode(kScLShift, true);
  platform::NoteScancode(kScRShift, true);
  platform::NoteScancode(kScRShift, true);  // a repeat changes nothing
  EXPECT_TRUE(platform::VirtualKeyDown(0x10));
  platform::NoteScancode(kScLShift, false);
  EXPECT_TRUE(platform::VirtualKeyDown(0x10));
  EXPECT_FALSE(platform::VirtualKeyDown(0xA0));
  platform::NoteScancode(kScRShift, false);
  EXPECT_FALSE(platform::VirtualKeyDown(0x10));
  platform::NoteMouseButton(1, true);
  EXPECT_TRUE(platform::VirtualKeyDown(0x01));
  platform::ReleaseAllKeys();
  EXPECT_FALSE(platform::VirtualKeyDown(0x01));
}

// Key events injected into the window's queue reach CheckKeyDown once pumped.
TEST(CheckKeyDown, InjectedKeyEventsThroughTheWindow) {
  ASSERT_TRUE(platform::InitVideo());
  platform::ReleaseAllKeys();
  input::InputDevice dev;
  dev.Create(false, 0.1f);
  platform::Window w;  // pumping needs no created window
  auto pump = [&] {
    platform::Event e;
    while (w.PollEvent(e)) {}
  };
  ASSERT_TRUE(platform::PushKeyEvent(kScLeft, true));
  ASSERT_TRUE(platform::PushKeyEvent(kScSpace, true));
  pump();
  EXPECT_EQ(dev.CheckKeyDown(37), 1.0f);
  EXPECT_EQ(dev.CheckKeyDown(32), 1.0f);
  EXPECT_EQ(dev.CheckKeyDown(39), 0.0f);
  EXPECT_EQ(dev.CheckKeyDown(300), 0.0f);
  EXPECT_EQ(dev.CheckKeyDown(-5), 0.0f);
  ASSERT_TRUE(platform::PushKeyEvent(kScLeft, false));
  pump();
  EXPECT_EQ(dev.CheckKeyDown(37), 0.0f);
  EXPECT_EQ(dev.CheckKeyDown(32), 1.0f);
  dev.Poll();
  EXPECT_EQ(dev.keyboardState[32], 0x80);
  dev.Unacquire();
  EXPECT_EQ(dev.keyboardState[32], 0);
  platform::ReleaseAllKeys();
  platform::QuitVideo();
}

TEST(KeyFilter, OnlyCodesZeroTo255Change) {
  input::InputDevice dev;
  dev.Create(false, 0.1f);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(dev.filter[k], 1);
  auto before = dev.filter;
  dev.FilterKey(300);
  dev.FilterKey(-1);
  EXPECT_EQ(dev.filter, before);
  dev.FilterKey(65);
  EXPECT_EQ(dev.filter[65], 0);
  dev.UnFilterKey(65);
  EXPECT_EQ(dev.filter[65], 1);
  dev.FilterAllKeys();
  EXPECT_EQ(dev.filter[0] + dev.filter[255], 0);
  dev.UnFilterAllKeys();
  EXPECT_EQ(dev.filter[0] + dev.filter[255], 2);
}

}  // namespace

// A replay's key state stands in for the keyboard: what the window saw does not count.
TEST(CheckKeyDown, ReplayedStateInsteadOfTheKeyboard) {
  platform::ReleaseAllKeys();
  platform::NoteScancode(kScLeft, true);
  input::InputDevice dev;
  dev.CreateForReplay(input::JoystickOpen::Connected, 0.1f);
  EXPECT_TRUE(dev.joystickConnected);
  input::KeyBits keys{};
  input::SetKeyBit(keys, 32, true);
  platform::JoystickReading stick{};
  stick.axes[0] = 65535;
  stick.pov = 9000;
  dev.Play(keys, {}, stick);
  dev.Poll();  // reads no device
  EXPECT_EQ(dev.CheckKeyDown(32), 1.0f);
  EXPECT_EQ(dev.CheckKeyDown(37), 0.0f);
  EXPECT_GT(dev.CheckAxisState(0), 135.0f);
  EXPECT_NEAR(dev.CheckJSPOV(), 1.5708f, 1e-4f);
  EXPECT_EQ(dev.KeysDown(), keys);
  platform::ReleaseAllKeys();
}

// Recording reads the poll: every virtual key down at that moment.
TEST(CheckKeyDown, PollTakesTheKeyStateForRecording) {
  platform::ReleaseAllKeys();
  input::InputDevice dev;
  dev.Create(false, 0.1f);
  platform::NoteScancode(kScSpace, true);
  platform::NoteMouseButton(1, true);
  dev.Poll();
  input::KeyBits expected{};
  input::SetKeyBit(expected, 32, true);
  input::SetKeyBit(expected, 1, true);
  EXPECT_EQ(dev.KeysDown(), expected);
  platform::ReleaseAllKeys();
}

// A tap between two steps (down and up before the next poll) is seen by that step's
// Input.KeyPressed, and by it alone; CheckKeyDown never sees it. A key held over several
// steps is pressed in the first only; the Shift keys press the neutral code once.
TEST(KeyPressed, ATapBetweenStepsReachesTheNextStep) {
  ASSERT_TRUE(platform::InitVideo());
  platform::ReleaseAllKeys();
  input::InputDevice dev;
  dev.Create(false, 0.1f);
  dev.Poll();
  // Down and up through the window's queue, both taken before the next step's poll.
  platform::Window w;
  ASSERT_TRUE(platform::PushKeyEvent(kScSpace, true));
  ASSERT_TRUE(platform::PushKeyEvent(kScSpace, false));
  for (platform::Event e; w.PollEvent(e);) {}
  dev.Poll();
  EXPECT_EQ(dev.CheckKeyPressed(32), 1.0f);
  EXPECT_EQ(dev.CheckKeyDown(32), 0.0f);
  dev.Poll();
  EXPECT_EQ(dev.CheckKeyPressed(32), 0.0f);
  platform::QuitVideo();

  platform::NoteScancode(kScLeft, true);
  platform::NoteScancode(kScLShift, true);
  platform::NoteScancode(kScRShift, true);
  dev.Poll();
  EXPECT_EQ(dev.CheckKeyPressed(37), 1.0f);
  EXPECT_EQ(dev.CheckKeyPressed(0x10), 1.0f);
  EXPECT_EQ(dev.CheckKeyPressed(0xA1), 1.0f);
  platform::NoteScancode(kScLShift, false);
  platform::NoteScancode(kScLShift, true);  // Shift stayed down through the other key
  dev.Poll();
  EXPECT_EQ(dev.CheckKeyPressed(37), 0.0f);
  EXPECT_EQ(dev.CheckKeyDown(37), 1.0f);
  EXPECT_EQ(dev.CheckKeyPressed(0xA0), 1.0f);
  EXPECT_EQ(dev.CheckKeyPressed(0x10), 0.0f);
  for (int bad : {0, -1, 256, 1000}) EXPECT_EQ(dev.CheckKeyPressed(bad), 0.0f) << bad;
  platform::ReleaseAllKeys();
  platform::TakeKeyPresses();
}

// A replayed step's presses stand in for the keyboard's; a key the step finds newly down
// counts as pressed even when the source names no presses (a program playing the game).
TEST(KeyPressed, ReplayedPressesAndKeysThatWentDown) {
  input::InputDevice dev;
  dev.CreateForReplay(input::JoystickOpen::NotTried, 0.1f);
  input::KeyBits keys{}, pressed{};
  input::SetKeyBit(pressed, 32, true);
  dev.Play(keys, pressed, input::StartJoystick());
  EXPECT_EQ(dev.CheckKeyPressed(32), 1.0f);
  EXPECT_EQ(dev.CheckKeyDown(32), 0.0f);
  input::SetKeyBit(keys, 65, true);
  dev.Play(keys, {}, input::StartJoystick());
  EXPECT_EQ(dev.CheckKeyPressed(32), 0.0f);
  EXPECT_EQ(dev.CheckKeyPressed(65), 1.0f);
  dev.Play(keys, {}, input::StartJoystick());
  EXPECT_EQ(dev.CheckKeyPressed(65), 0.0f);
  EXPECT_EQ(dev.KeysPressed(), input::KeyBits{});
}
