/*
 * Shared by both front ends: Save reads the controls into values_, writes the files and reports a
 * failure through the dialog; RunSettingsDialog attaches the optional test script and always
 * returns 0.
 */
#include "settings_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "dialog_script.h"

bool COrvaneSettingsDlg::Save() {
  values_ = CollectValues(ReadControls());
  std::string error = SaveSettingsFiles(files_, values_);
  if (error.empty()) return true;
  ReportError(error);
  return false;
}

int RunSettingsDialog(const std::string& root) {
  COrvaneSettingsDlg dlg(root);
  const char* script = std::getenv(kDialogScriptVariable);
  if (script) StartDialogScript(dlg, script);
  bool saved = dlg.Run();
  if (script) std::printf("result: %s\n", saved ? "saved" : "closed");
  return 0;
}
