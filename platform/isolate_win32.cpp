// Isolated work on Windows: there is no fork, so the child is a second start of this
// program, "PROGRAM --isolated NAME REPLY-HANDLE", whose main() hands it to
// RunAsIsolatedChild before anything else. The input goes down the child's standard
// input; the reply comes back through an inherited pipe, so whatever the work prints
// goes to the same standard output and error as the parent's. A job object holds the
// memory limit; the parent watches the time and stops the child when it is up.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/isolate_sys.h"
#include "platform/wide_win32.h"

namespace platform {
namespace {

constexpr char kOption[] = "--isolated";
bool g_childEntry = false;  // main() hands its arguments here, so a second start can work

// How a crash ends the child: with the system's code for it, as an unhandled exception
// would, without the system's error box or debugger.
constexpr DWORD kAbortCode = 0xC0000409;  // what the C runtime's fast fail gives for abort()

LONG WINAPI EndOnException(EXCEPTION_POINTERS* e) {
  ::TerminateProcess(::GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

void EndOnSignal(int s) {
  DWORD code = kAbortCode;
  if (s == SIGSEGV) code = EXCEPTION_ACCESS_VIOLATION;
  else if (s == SIGILL) code = EXCEPTION_ILLEGAL_INSTRUCTION;
  else if (s == SIGFPE) code = EXCEPTION_FLT_INVALID_OPERATION;
  ::TerminateProcess(::GetCurrentProcess(), code);
}

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_FLT_INVALID_OPERATION: return "floating-point error";
    case EXCEPTION_IN_PAGE_ERROR: return "page error";
    case EXCEPTION_BREAKPOINT: return "breakpoint";
    case kAbortCode: return "abort";
    default: return nullptr;
  }
}

// Exit codes of the form 0xCxxxxxxx are the system's error statuses: an exception ended
// the process.
std::string CrashOf(DWORD code) {
  if ((code & 0xF0000000) != 0xC0000000) return {};
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  const char* name = ExceptionName(code);
  return std::string("exception ") + hex + (name ? std::string(", ") + name : "");
}

bool WriteAll(HANDLE h, const char* p, std::size_t n) {
  while (n > 0) {
    DWORD w = 0;
    const DWORD chunk = n > (1u << 20) ? (1u << 20) : static_cast<DWORD>(n);
    if (!::WriteFile(h, p, chunk, &w, nullptr) || w == 0) return false;
    p += w;
    n -= w;
  }
  return true;
}

// Until the other end closes (or a read fails): the pipe is the whole message.
std::string ReadAll(HANDLE h) {
  std::string data;
  char buf[65536];
  DWORD got = 0;
  while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
  return data;
}

int ChildMain(const IsolatedWork& work, HANDLE reply) {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ::SetUnhandledExceptionFilter(EndOnException);
  for (int s : {SIGSEGV, SIGILL, SIGFPE, SIGABRT}) std::signal(s, EndOnSignal);
  const std::string input = ReadAll(::GetStdHandle(STD_INPUT_HANDLE));
  const std::string data = sys::RunWorkInChild(work, input);
  const bool sent = WriteAll(reply, data.data(), data.size());
  ::CloseHandle(reply);
  std::fflush(nullptr);
  return sent ? 0 : 1;
}

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE v) : h(v) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  void Close() {
    if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    h = nullptr;
  }
};

// One end of a new pipe for the child (inheritable), one for us (not).
bool MakePipe(Handle& read, Handle& write, bool childReads) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  if (!::CreatePipe(&read.h, &write.h, &sa, 0)) return false;
  return ::SetHandleInformation(childReads ? write.h : read.h, HANDLE_FLAG_INHERIT, 0) != 0;
}

// The child's copy of one of our standard handles: inheritable, or none.
HANDLE InheritableCopy(DWORD which) {
  HANDLE h = ::GetStdHandle(which), copy = nullptr;
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

std::string LastError(const char* what) { return std::string(what) + " (error " + std::to_string(::GetLastError()) + ")"; }

std::size_t MemoryInUseMb(HANDLE process, bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!::GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
  return (peak ? counters.PeakPagefileUsage : counters.PagefileUsage) >> 20;
}

}  // namespace

std::optional<int> RunAsIsolatedChild(int argc, char** argv) {
  g_childEntry = true;
  if (argc != 4 || std::strcmp(argv[1], kOption) != 0) return std::nullopt;
  const IsolatedWork* work = sys::FindIsolatedWork(argv[2]);
  char* end = nullptr;
  const unsigned long long handle = std::strtoull(argv[3], &end, 10);
  if (!work || *end) {
    std::fprintf(stderr, "%s: no isolated work named '%s'\n", argv[0], argv[2]);
    return 125;
  }
  return ChildMain(*work, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle)));
}

IsolatedResult RunIsolated(const IsolatedWork& work, std::string_view input, const IsolationLimits& limits) {
  IsolatedResult result;
  if (!g_childEntry) {
    result.why = "no child process: this program does not start isolated work";
    return result;
  }
  std::wstring program(32768, L'\0');
  program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  Handle inRead, inWrite, replyRead, replyWrite;
  if (program.empty() || !MakePipe(inRead, inWrite, true) || !MakePipe(replyRead, replyWrite, false)) {
    result.why = LastError("no pipe to a child process");
    return result;
  }
  std::wstring command = L"\"" + program + L"\" " + sys::Widen(kOption) + L" " + sys::Widen(work.Name()) + L" " +
                         std::to_wstring(reinterpret_cast<std::uintptr_t>(replyWrite.h));
  Handle out(InheritableCopy(STD_OUTPUT_HANDLE)), err(InheritableCopy(STD_ERROR_HANDLE));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = inRead.h;
  start.hStdOutput = out.h;
  start.hStdError = err.h;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        nullptr, nullptr, &start, &info)) {
    result.why = LastError("no child process");
    return result;
  }
  Handle process(info.hProcess), thread(info.hThread);
  inRead.Close();
  replyWrite.Close();
  out.Close();
  err.Close();

  // The job holds the memory limit (allocations beyond it fail in the child) and ends
  // the child with us; where the system has no such limit, the watch below still holds.
  Handle job(::CreateJobObjectW(nullptr, nullptr));
  if (job.h) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION jobLimits{};
    jobLimits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                                 JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    jobLimits.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memoryMb) << 20;
    ::SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &jobLimits, sizeof jobLimits);
    ::AssignProcessToJobObject(job.h, process.h);
  }
  ::ResumeThread(thread.h);

  // The pipes run on threads of their own, so neither a full pipe nor a child that
  // never reads can stop the watch.
  std::thread writer([&] {
    WriteAll(inWrite.h, input.data(), input.size());
    inWrite.Close();
  });
  sys::ChildEnd child;
  std::thread reader([&] { child.data = ReadAll(replyRead.h); });

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(limits.seconds));
  while (::WaitForSingleObject(process.h, 20) == WAIT_TIMEOUT) {
    if (Clock::now() > deadline) {
      child.stoppedAtTime = true;
    } else if (MemoryInUseMb(process.h, false) > limits.memoryMb) {
      child.overMemory = true;
    } else {
      continue;
    }
    ::TerminateProcess(process.h, 1);
    ::WaitForSingleObject(process.h, INFINITE);
    break;
  }
  writer.join();
  reader.join();
  if (!child.stoppedAtTime && MemoryInUseMb(process.h, true) > limits.memoryMb) child.overMemory = true;
  DWORD code = 0;
  ::GetExitCodeProcess(process.h, &code);
  if (!child.stoppedAtTime && !child.overMemory) child.crash = CrashOf(code);
  child.exitStatus = static_cast<long>(code);
  return sys::JudgeChild(child, limits);
}

}  // namespace platform
