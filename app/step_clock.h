// The fixed 16 ms step cadence, kept free of any clock so tests can drive it.
#pragma once
#include <cstdint>

struct StepClock {
  static constexpr std::uint32_t kStep = 16;
  static constexpr std::uint32_t kMaxLate = 32;
  static constexpr std::uint32_t kRaiseWithin = 3;

  std::uint32_t lastStep = 0;  // tick at which the last step was due

  // Unsigned arithmetic: the tick counter's wrap yields a small positive value.
  std::uint32_t Elapsed(std::uint32_t now) const { return now - lastStep; }
  bool Due(std::uint32_t now) const { return Elapsed(now) >= kStep; }
  // After a step: a step more than 32 ms late drops the backlog; otherwise the cadence
  // holds and a late step is followed by a shorter wait.
  void Stepped(std::uint32_t now) {
    if (Elapsed(now) > kMaxLate) lastStep = now;
    else lastStep += kStep;
  }
  // Fewer than 3 ms remain before the next step: time to raise the thread's priority.
  bool NearlyDue(std::uint32_t now) const { return kStep - Elapsed(now) < kRaiseWithin; }
};
