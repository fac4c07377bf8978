#include "platform/clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {
ThreadPriority g_priority = ThreadPriority::Normal;
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

std::uint32_t TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count();
  return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ThreadPriority CurrentThreadPriority() { return g_priority; }

void SetCurrentThreadPriority(ThreadPriority p) {
  static const SDL_ThreadPriority map[] = {SDL_THREAD_PRIORITY_NORMAL, SDL_THREAD_PRIORITY_HIGH,
                                           SDL_THREAD_PRIORITY_HIGH, SDL_THREAD_PRIORITY_TIME_CRITICAL};
  // An unprivileged process may be refused a higher priority; the level we asked for is
  // still what the loop reasons about.
  SDL_SetThreadPriority(map[static_cast<int>(p)]);
  g_priority = p;
}

}  // namespace platform
