// A program of the Windows subsystem opens no console window of its own, and its
// standard handles are set only when its parent redirected them. Where they are not,
// the console of the parent (a command prompt) takes the streams that are missing.
#include <windows.h>

#include <cstdio>
#include <io.h>

#include "platform/terminal.h"

namespace platform {
namespace {

bool Usable(DWORD which) {
  HANDLE h = ::GetStdHandle(which);
  return h && h != INVALID_HANDLE_VALUE;
}

void ToConsole(DWORD which, std::FILE* stream) {
  if (!std::freopen("CONOUT$", "w", stream)) return;
  ::SetStdHandle(which, reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))));
}

}  // namespace

void UseParentTerminal() {
  const bool out = Usable(STD_OUTPUT_HANDLE), err = Usable(STD_ERROR_HANDLE);
  if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) ToConsole(STD_OUTPUT_HANDLE, stdout);
  if (!err) ToConsole(STD_ERROR_HANDLE, stderr);
}

}  // namespace platform
