#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/step_clock.h"
#include "app/window_proc.h"
#include "platform/window.h"

namespace {

TEST(StepClock, CatchUpRule) {
  struct Case { std::uint32_t last, now; bool due; std::uint32_t after; } cases[] = {
      {1000, 1015, false, 1000},
      {1000, 1016, true, 1016},
      {1000, 1032, true, 1016},        // exactly 32 late: cadence holds
      {1000, 1033, true, 1033},        // 33: backlog dropped
      {0, 5000, true, 5000},           // first pass after start
      {0xFFFFFFF8u, 8, true, 8},       // wrap: elapsed is 16
      {0xFFFFFFF0u, 0x10, true, 0x10}, // wrap: elapsed 32 -> +16 lands on 0
  };
  for (const auto& c : cases) {
    StepClock s{c.last};
    EXPECT_EQ(s.Due(c.now), c.due) << c.last << " " << c.now;
    if (c.due) {
      s.Stepped(c.now);
      EXPECT_EQ(s.lastStep, c.last == 0xFFFFFFF0u ? 0u : c.after) << c.last << " " << c.now;
    }
  }
  StepClock s{100};
  EXPECT_FALSE(s.NearlyDue(113));  // 3 left
  EXPECT_TRUE(s.NearlyDue(114));   // 2 left
}

// A clock that moves only when the loop sleeps, and a recording loop body.
struct FakeClock final : LoopClock {
  std::uint32_t t = 0;
  int sleeps = 0;
  std::uint32_t Now() override { return t; }
  void Sleep1() override {
    ++t;
    ++sleeps;
  }
};
struct Recorder final : LoopHooks {
  std::string log;
  bool paused = false;
  int quitAfterRenders = -1;
  void PumpMessages() override {}
  void LogicStep() override { log += 'S'; }
  void Render() override {
    log += 'R';
    if (quitAfterRenders > 0 && --quitAfterRenders == 0) quit = true;
  }
  void RaisePriority(bool high) override { log += high ? '+' : '-'; }
  bool Quit() override { return quit; }
  bool Paused() override { return paused; }
  bool Hold() override {
    if (held.empty()) return false;
    const bool hold = held.front() == 'h';
    held.erase(0, 1);
    return hold;
  }
  void Redraw() override { log += 'D'; }
  bool quit = false;
  std::string held;  // one letter per due tick, in turn: 'h' holds it back, '.' runs it
};

TEST(MainLoop, OneRenderPerStepAndPriorityAroundTheWait) {
  FakeClock clock;
  clock.t = 500;  // the first pass steps at once, then the loop waits for 516
  Recorder r;
  StepClock steps;
  EXPECT_EQ(RunMainLoop(clock, r, steps, 2), 2);
  EXPECT_EQ(r.log, "SR+SR-");  // raised for the last 3 ms of the wait only
  EXPECT_EQ(clock.sleeps, 16);
  EXPECT_EQ(steps.lastStep, 516u);
}

TEST(MainLoop, PausedStillRendersAndQuitFinishesTheStep) {
  FakeClock clock;
  clock.t = 100;
  Recorder r;
  r.paused = true;
  r.quitAfterRenders = 3;
  StepClock steps;
  EXPECT_EQ(RunMainLoop(clock, r, steps, -1), 3);
  EXPECT_EQ(r.log, "R+R-+R-");  // no logic step while paused, yet every pass renders
}

TEST(MainLoop, HeldTicksRedrawAndAreNoSteps) {
  FakeClock clock;
  clock.t = 100;
  Recorder r;
  r.held = "h.hh.";
  StepClock steps;
  EXPECT_EQ(RunMainLoop(clock, r, steps, 2), 2);  // two steps took five ticks
  EXPECT_EQ(r.log, "D+SR-+D-+D-+SR-");
  EXPECT_EQ(steps.lastStep, 100u + 4 * 16);  // the cadence went on through the held ticks
}

TEST(WindowSizing, GrowsAboutTheCentreAndStaysInTheWorkArea) {
  using platform::Rect;
  Rect client{0, 0, 640, 480}, window{100, 100, 100 + 646, 100 + 505}, work{0, 0, 1920, 1040};
  Rect r = platform::SizeWindowRect(client, window, work, 800, 600);
  EXPECT_EQ(r.left, 100 - 80);
  EXPECT_EQ(r.top, 100 - 60);
  EXPECT_EQ(r.right - r.left, 806);
  EXPECT_EQ(r.bottom - r.top, 625);
  // Larger than the work area: top edge at the top, right edge at the right.
  Rect big = platform::SizeWindowRect(client, window, work, 2560, 1600);
  EXPECT_EQ(big.top, 0);
  EXPECT_EQ(big.right, 1920);
  // Odd differences shift arithmetically.
  Rect odd = platform::SizeWindowRect(client, window, work, 639, 479);
  EXPECT_EQ(odd.left, 100 - (-1 >> 1));
}

TEST(PointMapping, VirtualScreen) {
  struct Case { int x, y, w, h, vx, vy; } cases[] = {
      {400, 300, 800, 600, 320, 240}, {799, 599, 800, 600, 639, 479}, {0, 0, 1024, 768, 0, 0},
      {1023, 767, 1024, 768, 639, 479}, {100, 100, 640, 480, 100, 100},
  };
  for (const auto& c : cases) {
    VirtualPoint p = MapToVirtual(c.x, c.y, c.w, c.h);
    EXPECT_EQ(p.x, c.vx);
    EXPECT_EQ(p.y, c.vy);
  }
}

}  // namespace
