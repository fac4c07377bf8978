// The autopilot: plays the demo game in-process as a player would, only through input.
// Before every step it looks at the live scene (the fighter, the enemies, their shots
// and the power-ups; it reads, never writes, and draws no random numbers) and decides
// the step's input: a click on the title's Start button, then the arrow keys and Space,
// and for one stretch of the level the joystick (J, then the stick and button 0).
// The run records that input as a replay (--record), which then wins the level on its
// own.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_replay.h"
#include "math/vector.h"

namespace autopilot {

// What a search over pilots varies.
struct PilotParams {
  int lookahead = 28;    // steps the pilot looks ahead for shots
  float margin = 6;      // clearance kept beyond a shot's reach
  float homeZ = -40;     // the line the fighter keeps when nothing calls it elsewhere
  float powerUpReach = 260;  // power-ups farther ahead than this are left for later
};
PilotParams ParamsForTry(int n);

// The level's steps (from "level started") during which the joystick flies the fighter.
inline constexpr long kJoystickFrom = 700;
inline constexpr long kJoystickTo = 1500;

// Virtual-key codes the demo reads.
enum Key : int { kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32, kJ = 74 };

struct Outcome {
  bool won = false, lost = false;
  long score = 0;
  int powerUps = 0;   // power-ups the fighter took
  int hits = 0;       // times the fighter lost armor
  long levelStart = -1, levelOver = -1;
};

class Pilot final : public InputSource {
 public:
  explicit Pilot(const PilotParams& params);

  input::JoystickOpen Joystick() const override { return input::JoystickOpen::Connected; }
  // Decides the step (the first call for it) and hands out its events.
  std::vector<input::InputEvent> TakeEvents(long step) override;
  const input::ReplayStep* Step(long step) const override { return step == decided_ ? &current_ : nullptr; }
  bool NextCursor(long, input::CursorSample&) override { return false; }

  // A report the game sent (the pilot listens like a monitor).
  void Heard(std::string_view text);
  const Outcome& Result() const { return outcome_; }

 private:
  void Decide(long step);
  void Fly(long levelStep);

  PilotParams params_;
  input::ReplayStep current_;
  long decided_ = -1;
  bool quitSent_ = false;
  long titleAgain_ = -1;  // the step the title came back after the level
  Outcome outcome_;
  long step_ = 0;
  float lastArmor_ = -1;
  std::map<const void*, long> born_;    // shots by first sight (their age)
  std::map<const void*, Vector3> was_;  // enemies' positions a step ago
};

}  // namespace autopilot
