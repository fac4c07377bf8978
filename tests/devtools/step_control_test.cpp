// The step controls decide which ticks run a step: a table of settings and the ticks
// that run.
#include <gtest/gtest.h>

#include <string>

#include "devtools/step_control.h"

namespace {

// 'R' for a tick that runs its step, '.' for a held one.
std::string Ticks(devtools::StepControl& c, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += c.Hold() ? '.' : 'R';
  return out;
}

TEST(StepControl, SlowMotionPauseAndSingleSteps) {
  devtools::StepControl c;
  EXPECT_EQ(Ticks(c, 4), "RRRR");
  c.SetSlowdown(2);
  EXPECT_EQ(Ticks(c, 6), ".R.R.R");
  c.SetSlowdown(4);
  EXPECT_EQ(Ticks(c, 8), "...R...R");
  c.SetSlowdown(3);  // not offered: full speed
  EXPECT_EQ(c.Slowdown(), 1);
  EXPECT_EQ(Ticks(c, 2), "RR");

  c.SetPaused(true);
  EXPECT_EQ(Ticks(c, 3), "...");
  c.StepOnce();
  c.StepOnce();
  EXPECT_EQ(Ticks(c, 4), "RR..");
  c.SetPaused(false);
  c.StepOnce();  // not paused: nothing to allow
  EXPECT_EQ(Ticks(c, 2), "RR");
  // Pausing again forgets steps allowed before.
  c.SetPaused(true);
  c.StepOnce();
  c.SetPaused(false);
  c.SetPaused(true);
  EXPECT_EQ(Ticks(c, 2), "..");
}

}  // namespace
