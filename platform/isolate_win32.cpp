// Isolated work on Windows: not yet. There is no fork, and a second process of this
// program needs the work named and its input handed over as bytes, not a closure. Until
// then no child is made, and callers do the work themselves as they do wherever a child
// cannot be made.
#include "platform/isolate.h"

namespace platform {
namespace {
IsolationHooks g_hooks;
}

void SetIsolationHooks(const IsolationHooks& hooks) { g_hooks = hooks; }

IsolatedResult RunIsolated(const std::function<void(std::string& reply)>&, const IsolationLimits&) {
  IsolatedResult result;
  result.end = IsolatedEnd::NotStarted;
  result.why = "no child process: isolated work is not available on Windows yet";
  return result;
}

}  // namespace platform
