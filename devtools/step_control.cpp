/*
 * Hold decides, once per tick, from the pause state, any granted single steps and the slow-motion
 * counter.
 */
#include "devtools/step_control.h"

namespace devtools {

bool StepControl::Hold() {
  if (paused_) {
    if (stepsAllowed_ == 0) return true;
    --stepsAllowed_;
    return false;
  }
  if (slowdown_ == 1) return false;
  tick_ = (tick_ + 1) % slowdown_;
  return tick_ != 0;
}

}  // namespace devtools
