#include "platform/watchdog.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace platform {

bool Watchdog::Start(std::uint32_t limitMs, Alarm alarm, void* user) {
  Stop();
  if (limitMs == 0 || !alarm) return true;
  limitMs_ = limitMs;
  alarm_ = alarm;
  user_ = user;
  stopping_ = false;
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Watchdog::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// Looks a few times per limit. A stretch is timed from the first look that finds it
// running, so the alarm comes between the limit and the limit plus one look late.
void Watchdog::Watch() {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(std::clamp<std::uint32_t>(limitMs_ / 8, 2, 250));
  std::uint64_t seen = 0;
  bool alarmed = false;
  Clock::time_point since = Clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
    std::uint64_t s = state_.load(std::memory_order_relaxed);
    Clock::time_point now = Clock::now();
    if (s != seen) {
      seen = s;
      since = now;
      alarmed = false;
      continue;
    }
    if (!(s & 1) || alarmed) continue;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
    if (ms < limitMs_) continue;
    alarmed = true;
    alarm_(user_, static_cast<std::uint32_t>(ms));
  }
}

}  // namespace platform
