// Isolated work on POSIX systems: the child is a forked copy of this process.
#include "platform/isolate_sys.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

// Under AddressSanitizer the address space is mostly shadow reserved up front, so an
// address-space limit would stop every allocation; the resident-memory watch still holds.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ISOLATE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ISOLATE_ASAN 1
#endif
#endif

namespace platform {
namespace {

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Pages of the process's address space (first) or resident set (second) from statm.
bool Statm(pid_t pid, unsigned long& size, unsigned long& resident) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  bool ok = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
  std::fclose(f);
  return ok;
}

std::size_t ResidentMb(pid_t pid) {
  unsigned long size = 0, resident = 0;
  if (!Statm(pid, size, resident)) return 0;
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) >> 20;
}

// Allocations beyond the memory limit fail at once (std::bad_alloc) instead of growing
// until the watch stops the child.
void LimitAddressSpace([[maybe_unused]] std::size_t memoryMb) {
#ifndef ORVANE_ISOLATE_ASAN
  unsigned long size = 0, resident = 0;
  if (!Statm(::getpid(), size, resident)) return;
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) return;
  rlim_t wanted = static_cast<rlim_t>(size) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                  (static_cast<rlim_t>(memoryMb) << 20);
  if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
  limit.rlim_cur = wanted;
  ::setrlimit(RLIMIT_AS, &limit);
#endif
}

[[noreturn]] void RunChild(int fd, const IsolatedWork& work, std::string_view input, const IsolationLimits& limits) {
  // The parent's handlers (a crash reporter, a fuzzer's) must not act for the child: a
  // crash here simply ends it, without a core file.
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGALRM, SIGXCPU, SIGPIPE})
    std::signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  rlimit core{0, 0};
  ::setrlimit(RLIMIT_CORE, &core);
  LimitAddressSpace(limits.memoryMb);
  const std::string data = sys::RunWorkInChild(work, input);
  ::_exit(WriteAll(fd, data.data(), data.size()) ? 0 : 1);  // no exit handlers: they belong to the parent
}

}  // namespace

// A forked child needs no second start of the program.
std::optional<int> RunAsIsolatedChild(int, char**) { return std::nullopt; }

IsolatedResult RunIsolated(const IsolatedWork& work, std::string_view input, const IsolationLimits& limits) {
  IsolatedResult result;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.why = std::string("no pipe to a child process: ") + std::strerror(errno);
    return result;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    result.why = std::string("no child process: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(fds[1], work, input, limits);
  }
  ::close(fds[1]);

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(limits.seconds));
  auto nextLook = Clock::now();
  sys::ChildEnd child;
  char buf[65536];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    int ready = ::poll(&p, 1, 20);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      ssize_t got = ::read(fds[0], buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // the child has closed its end: it is done
      child.data.append(buf, static_cast<std::size_t>(got));
    }
    // The limits are looked at every 20 ms, not after every read of a long reply.
    const auto now = Clock::now();
    if (now < nextLook) continue;
    nextLook = now + std::chrono::milliseconds(20);
    if (now > deadline) {
      child.stoppedAtTime = true;
      break;
    }
    if (ResidentMb(pid) > limits.memoryMb) {
      child.overMemory = true;
      break;
    }
  }
  if (child.stoppedAtTime || child.overMemory) ::kill(pid, SIGKILL);
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // The watch above samples; the peak the kernel kept decides a child that ended
  // between two looks.
  if (!child.stoppedAtTime && static_cast<std::size_t>(usage.ru_maxrss) >> 10 > limits.memoryMb)
    child.overMemory = true;
  if (WIFSIGNALED(status)) {
    const int s = WTERMSIG(status);
    const char* name = ::strsignal(s);
    child.crash = "signal " + std::to_string(s) + (name ? std::string(", ") + name : "");
  }
  child.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return sys::JudgeChild(child, limits);
}

}  // namespace platform
