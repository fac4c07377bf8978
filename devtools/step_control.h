// Pause, single step and slow motion of the developer overlay. They decide which ticks
// of the main loop run a logic step, never what a step does: a held tick draws the frame
// again and counts as no step, so a replay recorded under them plays back the same at
// full speed.
#pragma once

namespace devtools {

class StepControl {
 public:
  void SetPaused(bool on) {
    paused_ = on;
    stepsAllowed_ = 0;
  }
  bool Paused() const { return paused_; }
  // While paused: the next tick runs one step.
  void StepOnce() {
    if (paused_) ++stepsAllowed_;
  }
  // A step every n ticks: 1 (full speed), 2 (x1/2) or 4 (x1/4).
  void SetSlowdown(int n) {
    slowdown_ = n == 2 || n == 4 ? n : 1;
    tick_ = 0;
  }
  int Slowdown() const { return slowdown_; }
  // Asked once per tick of the main loop: true when this tick's step is held back.
  bool Hold();

 private:
  bool paused_ = false;
  int stepsAllowed_ = 0;
  int slowdown_ = 1;
  int tick_ = 0;  // ticks since the last step ran, under slow motion
};

}  // namespace devtools
