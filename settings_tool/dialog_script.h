// Headless driving of the real dialog for automated tests. When the environment variable
// ORVANE_SETTINGS_TEST is set, its steps (separated by ';') run one after another once the
// dialog is on screen, through the same widgets and signals a player uses:
//   dump                 print the controls' texts and values on stdout
//   fullscreen=0|1  shadow=0|1  resolution=TEXT  choose=N (list entry N, from 0)
//   difficulty=N  deadzone=N    move a slider to position N
//   focus=fullscreen|shadow|resolution|difficulty|deadzone|save|cancel
//   press=save|cancel|enter|escape|close   click a button, press a key, close the window
//   snapshot=FILE.png    save a picture of the dialog
// Messages go to stdout instead of message boxes. A step that fails, or a dialog still
// open 30 s (plus one per step) after the start, ends the program with status 3.
#pragma once
#include <string>

class COrvaneSettingsDlg;

inline constexpr const char* kDialogScriptVariable = "ORVANE_SETTINGS_TEST";

void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& script);
