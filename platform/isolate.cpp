/*
 * Holds the side of isolated work shared by both systems: a name-to-work map filled by
 * IsolatedWork constructors, the child's run that turns the work's outcome into one status byte
 * plus text, and the parent's reading of that text together with how the process ended. The POSIX
 * file calls RunWorkInChild in the forked child and JudgeChild in the parent after filling a
 * ChildEnd.
 */
#include <cstdio>
#include <exception>
#include <map>
#include <new>

#include "platform/isolate_sys.h"

namespace platform {
namespace {

IsolationHooks g_hooks;

// The child's first byte of reply: how its work ended.
constexpr char kDone = 'D', kNoMemory = 'M', kThrew = 'X';

// Filled before main() by the work's constants; a function's static, so it exists
// before the first of them registers.
std::map<std::string, const IsolatedWork*, std::less<>>& Registry() {
  static std::map<std::string, const IsolatedWork*, std::less<>> works;
  return works;
}

std::string Number(double v) {
  char buf[32];
  // %g drops trailing zeros: 60 prints as 60 and 0.5 as 0.5.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

IsolatedWork::IsolatedWork(const char* name, IsolatedFunction function) : name_(name), function_(function) {
  // emplace keeps the first entry for a name, so a second work with the same name is never found.
  Registry().emplace(name, this);
}

void SetIsolationHooks(const IsolationHooks& hooks) { g_hooks = hooks; }

namespace sys {

const IsolatedWork* FindIsolatedWork(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

const IsolationHooks& CurrentIsolationHooks() { return g_hooks; }

std::string RunWorkInChild(const IsolatedWork& work, std::string_view input) {
  if (g_hooks.childStart) g_hooks.childStart();
  std::string reply;
  char end = kDone;
  try {
    work.Function()(input, reply);
  } catch (const std::bad_alloc&) {
    // An allocation failure drops any partial reply; JudgeChild reports it as out of memory.
    end = kNoMemory;
    reply.clear();
  } catch (const std::exception& e) {
    end = kThrew;
    reply = e.what();
  } catch (...) {
    end = kThrew;
    reply = "an exception of unknown type";
  }
  if (g_hooks.childEnd) g_hooks.childEnd();
  // A char plus a string puts the status byte first, such as 'D' followed by the reply.
  return end + reply;
}

IsolatedResult JudgeChild(const ChildEnd& child, const IsolationLimits& limits) {
  IsolatedResult result;
  // Crashed is the default. The checks run in order, so what the parent saw (time, then memory,
  // then a crash) outranks what the child wrote, and a nonzero exit or empty data outranks any
  // status byte.
  result.end = IsolatedEnd::Crashed;
  const std::string& data = child.data;
  if (child.stoppedAtTime) {
    result.end = IsolatedEnd::TimedOut;
    result.why = "it took longer than " + Number(limits.seconds) + " s";
  } else if (child.overMemory) {
    result.end = IsolatedEnd::OutOfMemory;
    result.why = "it used more than " + std::to_string(limits.memoryMb) + " MB of memory";
  } else if (!child.crash.empty()) {
    result.why = "it crashed (" + child.crash + ")";
  } else if (child.exitStatus != 0 || data.empty()) {
    result.why = "it stopped early (exit status " + std::to_string(child.exitStatus) + ")";
  } else if (data[0] == kNoMemory) {
    result.end = IsolatedEnd::OutOfMemory;
    result.why = "it ran out of memory (limit " + std::to_string(limits.memoryMb) + " MB)";
  } else if (data[0] == kThrew) {
    result.why = "it stopped with an exception: " + data.substr(1);
  } else {
    result.end = IsolatedEnd::Done;
    result.reply = data.substr(1);
  }
  return result;
}

}  // namespace sys
}  // namespace platform
