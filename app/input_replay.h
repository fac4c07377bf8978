// Input replays in the main loop: a recorder that writes down every step's input as the
// game takes it, and a player that hands the recorded input back instead of the
// devices (input/replay_file.h holds the file).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "input/replay_file.h"

class ReplayRecorder {
 public:
  void Start(std::uint32_t seed, input::JoystickOpen opened);
  // An event delivered before the step being built.
  void NoteEvent(const input::InputEvent& e) { building_.events.push_back(e); }
  // The step's poll.
  void NoteDevices(const input::KeyBits& keys, const input::KeyBits& pressed,
                   const platform::JoystickReading& joystick);
  void NoteCursor(const input::CursorSample& c) { building_.cursor.push_back(c); }
  // The step ran (also when paused): it is complete. Steps past the most a replay
  // holds are not kept (Full tells).
  void EndStep();
  bool Full() const { return replay_.steps.size() >= input::kMaxReplaySteps; }
  // Writes the steps, and the events of a step that did not run (the quit) as the last.
  bool Save(const std::string& path, std::string& error) const;
  const input::Replay& Recorded() const { return replay_; }

 private:
  input::Replay replay_;
  input::ReplayStep building_;
};

// Where a run's input comes from when not from the devices. The main loop asks for a
// step's events before the step (possibly more than once: only the first answer has
// them), then for its key and joystick state, then for cursor readings during it.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // How the joystick opened, as the run is to believe.
  virtual input::JoystickOpen Joystick() const = 0;
  // The events of a step, once; a later call for the same step gives none.
  virtual std::vector<input::InputEvent> TakeEvents(long step) = 0;
  // The step's state, or none (the devices' last state stays).
  virtual const input::ReplayStep* Step(long step) const = 0;
  // The step's next cursor reading; false when it has no more.
  virtual bool NextCursor(long step, input::CursorSample& out) = 0;
};

// Plays a replay file back.
class ReplayPlayer final : public InputSource {
 public:
  bool Load(const std::string& path, std::string& error);
  const input::Replay& Played() const { return replay_; }
  long StepCount() const { return static_cast<long>(replay_.steps.size()); }
  input::JoystickOpen Joystick() const override { return replay_.joystick; }
  std::vector<input::InputEvent> TakeEvents(long step) override;
  // None past the end.
  const input::ReplayStep* Step(long step) const override;
  bool NextCursor(long step, input::CursorSample& out) override;

 private:
  input::Replay replay_;
  long eventsTaken_ = -1;  // last step whose events were handed out
  long cursorStep_ = -1;
  std::size_t cursorNext_ = 0;
};
