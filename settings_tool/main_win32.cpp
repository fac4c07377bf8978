// orvane-settings.exe on Windows: the game's settings dialog as a plain Win32 dialog. It
// works on the game root it is started in (or the one given by --root) and edits
// Global/Settings.txt and Global/Definitions.txt.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings_dialog.h"
#include "tool_options.h"
#include "wide_text_win32.h"

namespace {

// A window program has no console: what the GTK tool prints goes to the standard streams
// when they lead somewhere (a pipe, a file), and into a message box otherwise.
void Tell(const std::string& text, bool error) {
  HANDLE stream = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream && stream != INVALID_HANDLE_VALUE) {
    std::fputs(text.c_str(), error ? stderr : stdout);
    return;
  }
  ::MessageBoxW(nullptr, Widen(text).c_str(), L"OrvaneSettings", MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

std::string CurrentDirectory() {
  std::wstring dir(::GetCurrentDirectoryW(0, nullptr), L'\0');
  dir.resize(::GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data()));
  return dir.empty() ? "." : Narrow(dir);
}


}  // namespace

int main() {
  ToolOptions options = ParseToolOptions(Arguments());
  if (options.help) {
    Tell(kToolUsage, false);
    return 0;
  }
  if (!options.error.empty()) {
    Tell(options.error, true);
    return 2;
  }
  std::string root = ForwardSlashes(options.root.empty() ? DefaultToolRoot(CurrentDirectory()) : options.root);
  DWORD attributes = ::GetFileAttributesW(Widen(root).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Tell("orvane-settings: '" + root + "' is not a folder\n", true);
    return 2;
  }
  return RunSettingsDialog(root);
}
