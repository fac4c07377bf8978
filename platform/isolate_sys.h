// What the two ways of running isolated work share (isolate.cpp): the registry of work
// by name, the child's side of the reply, and the reading of how a child ended. The
// system's side (isolate_posix.cpp: a forked copy; isolate_win32.cpp: a second start of
// the program) makes the child and watches it. Only the platform layer includes this.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/isolate.h"

namespace platform::sys {

const IsolatedWork* FindIsolatedWork(std::string_view name);
const IsolationHooks& CurrentIsolationHooks();

// Runs the work in the child, hooks included; the bytes to send back: one byte saying
// how the work ended, then its reply (or an exception's text).
std::string RunWorkInChild(const IsolatedWork& work, std::string_view input);

// How a child ended, as its parent saw it.
struct ChildEnd {
  bool stoppedAtTime = false;
  bool overMemory = false;  // stopped at the memory limit, or its peak passed it
  std::string crash;        // the signal or exception that ended it, in words; empty: none
  long exitStatus = 0;      // when it exited
  std::string data;         // everything it sent back
};
IsolatedResult JudgeChild(const ChildEnd& child, const IsolationLimits& limits);

}  // namespace platform::sys
