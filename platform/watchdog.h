// A watchdog for work that should end quickly (a logic step): a thread of its own
// looks at a stretch of work now and then and, when one has run past the limit, calls
// the alarm once for it. Marking a stretch costs the worker one atomic store at each
// end; the alarm runs on the watchdog's thread, so it should only raise a flag that the
// worker looks at where it can safely say what it is doing.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class Watchdog {
 public:
  // elapsedMs: how long the stretch has run when the alarm sounds (at least the limit).
  using Alarm = void (*)(void* user, std::uint32_t elapsedMs);

  Watchdog() = default;
  ~Watchdog() { Stop(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Starts watching with a limit in milliseconds (0: nothing is watched). False when no
  // thread could be made (the work then runs unwatched).
  bool Start(std::uint32_t limitMs, Alarm alarm, void* user);
  // Ends the watching thread; Begin and End go on working and cost the same.
  void Stop();

  // The worker's side: a stretch begins or ends.
  void Begin() { state_.store(((++stretch_) << 1) | 1, std::memory_order_relaxed); }
  void End() { state_.store(stretch_ << 1, std::memory_order_relaxed); }

  std::uint32_t LimitMs() const { return limitMs_; }

 private:
  void Watch();

  std::atomic<std::uint64_t> state_{0};  // stretch number << 1 | running
  std::uint64_t stretch_ = 0;            // the worker's own count
  std::uint32_t limitMs_ = 0;
  Alarm alarm_ = nullptr;
  void* user_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
