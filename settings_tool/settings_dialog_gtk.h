// COrvaneSettingsDlg on GTK (the Linux front end): the one modal dialog of the tool. It
// reads the game's files when built, shows their values in its controls, and on
// "保存 退出" writes them back.
#pragma once
#include <gtk/gtk.h>

#include <string>

#include "settings_files.h"
#include "settings_values.h"

class COrvaneSettingsDlg {
 public:
  explicit COrvaneSettingsDlg(const std::string& root);
  ~COrvaneSettingsDlg();
  COrvaneSettingsDlg(const COrvaneSettingsDlg&) = delete;
  COrvaneSettingsDlg& operator=(const COrvaneSettingsDlg&) = delete;

  // Runs until the files are saved (true) or the dialog is cancelled or closed (false).
  bool Run();

  DialogState ReadControls() const;
  void ShowControls(const DialogState& state);
  void RefreshValueTexts();  // the read-only boxes follow the slider positions
  // A failed save is reported in a message box; tests see it on stdout instead.
  void ReportError(const std::string& message);

  // Response ids of the two push buttons.
  static constexpr int kSave = GTK_RESPONSE_OK;
  static constexpr int kCancel = GTK_RESPONSE_CANCEL;

  GtkWidget* dialog = nullptr;
  GtkWidget* fullscreen = nullptr;  // check box "全屏"
  GtkWidget* shadow = nullptr;      // check box "阴影"
  GtkWidget* resolution = nullptr;  // combo box with entry
  GtkWidget* difficulty = nullptr;  // slider 1..50
  GtkWidget* difficultyText = nullptr;
  GtkWidget* deadzone = nullptr;  // slider 0..80
  GtkWidget* deadzoneText = nullptr;
  GtkWidget* saveButton = nullptr;
  GtkWidget* cancelButton = nullptr;
  bool reportToStdout = false;

 private:
  void Build();
  bool Save();

  SettingsValues values_;
  SettingsFiles files_;
};

// Runs the test steps of dialog_script.h (ORVANE_SETTINGS_TEST) on the dialog.
void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& script);
