// Running work in a child process, for libraries that do not survive all of their input
// (the shader front end, the model importer): a crash, an abort, a hang or a runaway
// allocation there ends the child, and the caller gets a clear outcome instead of going
// down with it. The work's result comes back as plain bytes through a pipe.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct IsolationLimits {
  double seconds = 60;          // wall-clock time before the child is stopped
  std::size_t memoryMb = 4096;  // resident memory before the child is stopped
};

enum class IsolatedEnd : unsigned char {
  Done,         // the work returned; reply holds what it wrote
  Crashed,      // a signal, an abort, an exception or a premature exit
  TimedOut,     // stopped at the time limit
  OutOfMemory,  // stopped at the memory limit, or an allocation failed
  NotStarted,   // no child process could be made
};

struct IsolatedResult {
  IsolatedEnd end = IsolatedEnd::NotStarted;
  std::string reply;  // only when end is Done
  std::string why;    // otherwise: how the child ended, in words
};

// Runs work in a child process of this one (a copy of it: the work may use everything
// the caller can see) and waits for it within the limits. The work writes its result to
// the string it is given; nothing else of the child comes back.
IsolatedResult RunIsolated(const std::function<void(std::string& reply)>& work, const IsolationLimits& limits = {});

// Functions every child runs first and, when its work has returned, last (a fuzzing
// harness quiets its crash handlers and collects the child's coverage here). Null: none.
struct IsolationHooks {
  void (*childStart)() = nullptr;
  void (*childEnd)() = nullptr;
};
void SetIsolationHooks(const IsolationHooks& hooks);

}  // namespace platform
