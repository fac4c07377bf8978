// The game program: start-up in its fixed order, the main loop, shutdown.
#pragma once
#include <cstdint>

#include "app/options.h"
#include "app/step_clock.h"

class InputSource;

// Runs the game on the current directory as its root; returns the exit code. With a
// live source (a program playing the game in-process, tools/) the input comes from it
// instead of the devices, as from a replay, and --record writes it down; the run's
// random generator starts where it always does.
int RunGame(const Options& o, InputSource* live = nullptr);

// Hands every subsystem's script handler table over (before the API is registered).
void ProvideScriptApi();
// Start-up step 11: the renderer and its device (the null device when headless), the
// fonts and the device states. A device that fails is reported and released.
void CreateRenderer(bool headless);

// Where the loop reads time and waits. The real clock sleeps; the headless clock only
// advances, so steps run back to back and every run is reproducible.
struct LoopClock {
  virtual ~LoopClock() = default;
  virtual std::uint32_t Now() = 0;
  virtual void Sleep1() = 0;
};

// The main loop proper, separated from the window so tests can drive it.
struct LoopHooks {
  virtual ~LoopHooks() = default;
  virtual void PumpMessages() = 0;  // drain the window's messages
  virtual void LogicStep() = 0;     // one step's updates (skipped while paused)
  virtual void Render() = 0;        // one frame
  virtual void RaisePriority(bool high) = 0;
  virtual bool Quit() = 0;          // the quit message has been retrieved
  virtual bool Paused() = 0;
  // Asked once per due tick: true holds its step back (the developer overlay's pause,
  // single step and slow motion). A held tick draws the frame again and is no step: it
  // is neither counted nor recorded.
  virtual bool Hold() { return false; }
  virtual void Redraw() {}
};

// Runs until hooks.Quit() or maxSteps steps (negative: no limit); returns the steps run
// (held ticks are none).
long RunMainLoop(LoopClock& clock, LoopHooks& hooks, StepClock& steps, long maxSteps);
