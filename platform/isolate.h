// Running work in a child process, for libraries that do not survive all of their input
// (the shader front end, the model importer): a crash, an abort, a hang or a runaway
// allocation there ends the child, and the caller gets a clear outcome instead of going
// down with it. The work is a named function: it gets its input as bytes and gives back
// its result as bytes, so the child can be a copy of this process or a second start of
// the same program.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct IsolationLimits {
  double seconds = 60;          // wall-clock time before the child is stopped
  std::size_t memoryMb = 4096;  // memory in use before the child is stopped
};

enum class IsolatedEnd : unsigned char {
  Done,         // the work returned; reply holds what it wrote
  Crashed,      // a signal or exception of the system, an abort, a C++ exception or a premature exit
  TimedOut,     // stopped at the time limit
  OutOfMemory,  // stopped at the memory limit, or an allocation failed
  NotStarted,   // no child process could be made
};

struct IsolatedResult {
  IsolatedEnd end = IsolatedEnd::NotStarted;
  std::string reply;  // only when end is Done
  std::string why;    // otherwise: how the child ended, in words
};

// What a child runs: it reads input and writes its result to reply.
using IsolatedFunction = void (*)(std::string_view input, std::string& reply);

// Work that may run in a child process, known by its name in every process of this
// program. Define each one as a constant at namespace scope: it is registered before
// main() runs, so a freshly started child finds it by name. Names are unique.
class IsolatedWork {
 public:
  IsolatedWork(const char* name, IsolatedFunction function);
  IsolatedWork(const IsolatedWork&) = delete;
  IsolatedWork& operator=(const IsolatedWork&) = delete;
  const char* Name() const { return name_; }
  IsolatedFunction Function() const { return function_; }

 private:
  const char* name_;
  IsolatedFunction function_;
};

// Runs work on input in a child process and waits for it within the limits. Only the
// reply comes back; nothing else the child does reaches this process.
IsolatedResult RunIsolated(const IsolatedWork& work, std::string_view input, const IsolationLimits& limits = {});

// The first thing main() does in every program that runs isolated work. Where a child
// is a second start of the program, this is where it does its work: then the value is
// main()'s exit status. Otherwise (a normal start) nothing happens and the value is
// empty. A program whose main() never calls this gets NotStarted where a second start
// would be needed.
std::optional<int> RunAsIsolatedChild(int argc, char** argv);

// Functions every child runs first and, when its work has returned, last (a fuzzing
// harness quiets its crash handlers and collects the child's coverage here). Null: none.
// A child that is a second start of the program has only what its own start set before
// RunAsIsolatedChild, so set them at static initialisation to reach every child.
struct IsolationHooks {
  void (*childStart)() = nullptr;
  void (*childEnd)() = nullptr;
};
void SetIsolationHooks(const IsolationHooks& hooks);

}  // namespace platform
