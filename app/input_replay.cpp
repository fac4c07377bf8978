/*
 * Records each step's input into a Replay and plays a loaded Replay back. The recorder fills one
 * step in progress through its Note calls, and EndStep appends it. The player hands out each
 * step's events once, and its cursor samples one by one in order, using counters it keeps per
 * step.
 */
#include "app/input_replay.h"

void ReplayRecorder::Start(std::uint32_t seed, input::JoystickOpen opened) {
  // Resets the recording: the seed and the joystick state, with no steps.
  replay_ = input::Replay{seed, opened, {}};
  building_ = input::ReplayStep{};
  building_.joystick = input::StartJoystick();
}

void ReplayRecorder::NoteDevices(const input::KeyBits& keys, const input::KeyBits& pressed,
                                 const platform::JoystickReading& joystick) {
  building_.keys = keys;
  building_.pressed = pressed;
  building_.joystick = joystick;
}

void ReplayRecorder::EndStep() {
  // Once full, steps are dropped, but the step in progress is still cleared.
  if (!Full()) replay_.steps.push_back(building_);
  building_.events.clear();
  building_.cursor.clear();  // keys and joystick carry over to a paused step, presses do not
  building_.pressed = {};
}

bool ReplayRecorder::Save(const std::string& path, std::string& error) const {
  // Events noted after the last EndStep are saved as one more step, added to a copy so the
  // recording itself stays as it is.
  if (building_.events.empty() || Full()) return input::WriteReplayFile(path, replay_, error);
  input::Replay whole = replay_;
  whole.steps.push_back(building_);
  return input::WriteReplayFile(path, whole, error);
}

bool ReplayPlayer::Load(const std::string& path, std::string& error) {
  return input::ReadReplayFile(path, replay_, error);
}

std::vector<input::InputEvent> ReplayPlayer::TakeEvents(long step) {
  // Steps must move forward. Once step 5's events are taken, asking for step 5 or any earlier step
  // yields nothing.
  if (step <= eventsTaken_ || step < 0 || step >= StepCount()) return {};
  eventsTaken_ = step;
  return replay_.steps[static_cast<std::size_t>(step)].events;
}

const input::ReplayStep* ReplayPlayer::Step(long step) const {
  if (step < 0 || step >= StepCount()) return nullptr;
  return &replay_.steps[static_cast<std::size_t>(step)];
}

bool ReplayPlayer::NextCursor(long step, input::CursorSample& out) {
  const input::ReplayStep* s = Step(step);
  if (!s) return false;
  // Moving to another step restarts its cursor index. Returning to an earlier step therefore hands
  // out its samples from the first again.
  if (step != cursorStep_) {
    cursorStep_ = step;
    cursorNext_ = 0;
  }
  if (cursorNext_ >= s->cursor.size()) return false;
  out = s->cursor[cursorNext_++];
  return true;
}
