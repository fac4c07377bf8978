// COrvaneSettingsDlg on Win32 (the Windows front end): the one modal dialog of the tool,
// a plain Win32 dialog built from a template in memory. It reads the game's files when
// built, shows their values in its controls, and on "保存 退出" writes them back.
#pragma once
#include <windows.h>

#include <string>

#include "dialog_font_win32.h"
#include "settings_files.h"
#include "settings_values.h"

class COrvaneSettingsDlg {
 public:
  // Control ids; the two push buttons are the dialog manager's own OK and Cancel, so
  // Enter presses "保存 退出" and Escape presses "取消".
  static constexpr int kResolution = 1001, kFullscreen = 1002, kDifficulty = 1003, kDifficultyText = 1004,
                       kShadow = 1005, kDeadzone = 1006, kDeadzoneText = 1007;
  static constexpr int kSave = IDOK, kCancel = IDCANCEL;
  static constexpr UINT_PTR kScriptTimer = 1;

  explicit COrvaneSettingsDlg(const std::string& root);
  COrvaneSettingsDlg(const COrvaneSettingsDlg&) = delete;
  COrvaneSettingsDlg& operator=(const COrvaneSettingsDlg&) = delete;

  // Shows the dialog until the files are saved (true) or it is cancelled or closed (false).
  bool Run();

  DialogState ReadControls() const;
  void ShowControls(const DialogState& state);
  void RefreshValueTexts();  // the read-only boxes follow the slider positions
  // A failed save is reported in a message box; tests see it on stdout instead.
  void ReportError(const std::string& message);

  HWND Item(int id) const { return ::GetDlgItem(dialog, id); }
  static std::string TextOf(HWND window);

  HWND dialog = nullptr;  // while Run shows it
  bool reportToStdout = false;
  // Called every 50 ms while the dialog is shown, when set (the test steps).
  void (*onTimer)(COrvaneSettingsDlg& dlg) = nullptr;

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Init();
  bool Save();

  SettingsValues values_;
  SettingsFiles files_;
  DialogFont font_;
};

// Runs the test steps of dialog_script.h (ORVANE_SETTINGS_TEST) on the dialog.
void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& script);
