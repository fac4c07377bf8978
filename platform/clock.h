// Time and scheduling of the main thread.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps like a 32-bit counter.
std::uint32_t TickCount();
void SleepMs(std::uint32_t ms);

// Thread priority levels in the order the main loop uses them.
enum class ThreadPriority { Normal = 0, AboveNormal = 1, Highest = 2, TimeCritical = 3 };
ThreadPriority CurrentThreadPriority();
void SetCurrentThreadPriority(ThreadPriority p);

}  // namespace platform
