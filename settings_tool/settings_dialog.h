// COrvaneSettingsDlg, the tool's one dialog, as the front end of this system builds it:
// GTK on Linux, Win32 on Windows. Both give it the same members, which the shared code
// below and in settings_dialog.cpp uses.
#pragma once
#ifdef _WIN32
#include "settings_dialog_win32.h"
#else
#include "settings_dialog_gtk.h"
#endif

#include <string>

// Shows the dialog on the game root, with the test steps of the environment when set
// (dialog_script.h); the exit status of the program.
int RunSettingsDialog(const std::string& root);
