// Isolated work on Windows, for now in this process: there is no fork, and a second
// process of this program needs the work named rather than handed over as a closure.
// Exceptions and a failed allocation still come back as their outcomes; a crash or a
// hang of the work is not contained yet, and the time and memory limits are not held.
#include <exception>
#include <new>

#include "platform/isolate.h"

namespace platform {
namespace {
IsolationHooks g_hooks;
}

void SetIsolationHooks(const IsolationHooks& hooks) { g_hooks = hooks; }

IsolatedResult RunIsolated(const std::function<void(std::string& reply)>& work, const IsolationLimits& limits) {
  IsolatedResult result;
  std::string reply;
  try {
    work(reply);
    result.end = IsolatedEnd::Done;
    result.reply = std::move(reply);
  } catch (const std::bad_alloc&) {
    result.end = IsolatedEnd::OutOfMemory;
    result.why = "it ran out of memory (limit " + std::to_string(limits.memoryMb) + " MB)";
  } catch (const std::exception& e) {
    result.end = IsolatedEnd::Crashed;
    result.why = std::string("it stopped with an exception: ") + e.what();
  } catch (...) {
    result.end = IsolatedEnd::Crashed;
    result.why = "it stopped with an exception: an exception of unknown type";
  }
  return result;
}

}  // namespace platform
