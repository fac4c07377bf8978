/*
 * Runs a fixed-step loop until Quit or maxSteps: each pass pumps messages, then either runs a due
 * step or sleeps one tick, raising priority while a step is nearly due and lowering it after the
 * step.
 */
#include "app/game.h"

long RunMainLoop(LoopClock& clock, LoopHooks& hooks, StepClock& steps, long maxSteps) {
  long count = 0;
  bool raised = false;
  for (;;) {
    hooks.PumpMessages();
    if (hooks.Quit()) break;
    std::uint32_t now = clock.Now();
    if (steps.Due(now)) {
      const bool held = hooks.Hold();
      if (held) {
        hooks.Redraw();
      } else {
        if (!hooks.Paused()) hooks.LogicStep();
        hooks.Render();  // also while paused: the last state stays on screen
      }
      steps.Stepped(now);
      if (raised) {
        hooks.RaisePriority(false);
        raised = false;
      }
      // Held steps do not count toward maxSteps, and a negative maxSteps never stops the loop.
      if (!held) ++count;
      if (maxSteps >= 0 && count >= maxSteps) break;
      continue;
    }
    if (!raised && steps.NearlyDue(now)) {
      hooks.RaisePriority(true);
      raised = true;
    }
    clock.Sleep1();
  }
  return count;
}
