// The step watchdog: a stretch of work that runs past the limit sounds the alarm once,
// on the watchdog's thread, while it still runs; short stretches never do.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/watchdog.h"

namespace {

struct Alarms {
  std::atomic<int> count{0};
  std::atomic<std::uint32_t> elapsedMs{0};
  static void Sound(void* user, std::uint32_t ms) {
    auto* a = static_cast<Alarms*>(user);
    a->elapsedMs = ms;
    a->count += 1;
  }
};

bool WaitFor(const std::atomic<int>& n, int value) {
  for (int i = 0; i < 2000 && n.load() < value; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return n.load() >= value;
}

TEST(Watchdog, AStretchPastTheLimitSoundsOnceWhileItRuns) {
  Alarms a;
  platform::Watchdog w;
  ASSERT_TRUE(w.Start(40, &Alarms::Sound, &a));
  w.Begin();
  ASSERT_TRUE(WaitFor(a.count, 1));
  EXPECT_GE(a.elapsedMs.load(), 40u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(a.count.load(), 1);  // once per stretch
  w.End();
  w.Begin();  // the next stretch is watched afresh
  ASSERT_TRUE(WaitFor(a.count, 2));
  w.End();
  w.Stop();
}

TEST(Watchdog, ShortStretchesAndNoLimitStayQuiet) {
  Alarms a;
  platform::Watchdog w;
  ASSERT_TRUE(w.Start(5000, &Alarms::Sound, &a));
  for (int i = 0; i < 100000; ++i) {
    w.Begin();
    w.End();
  }
  w.Stop();
  EXPECT_EQ(a.count.load(), 0);

  platform::Watchdog off;
  ASSERT_TRUE(off.Start(0, &Alarms::Sound, &a));
  off.Begin();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  off.End();
  EXPECT_EQ(a.count.load(), 0);
}

}  // namespace
