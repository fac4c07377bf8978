#include "settings_files.h"

#include "atomic_write.h"
#include "folder_lookup.h"
#include "save_place.h"

namespace {

void ReadOne(const std::string& path, LineFile& file, ReadStatus& status, std::string& errors) {
  std::string error;
  status = ReadLineFile(path, file, error);
  if (status == ReadStatus::unreadable) errors += (errors.empty() ? "" : "\n") + path + ": " + error;
}

}  // namespace

SettingsFiles LoadSettingsFiles(const std::string& root, SettingsValues& values) {
  SettingsFiles files;
  // A game root that cannot be written has its settings in the user's folder.
  const SavePlace place = ChooseSavePlace(root);
  files.savesNote = place.note;
  std::string global = FindNoCase(place.root, "Global");
  files.settingsPath = FindNoCase(global, "Settings.txt");
  files.definitionsPath = FindNoCase(global, "Definitions.txt");
  // A save that was interrupted is finished (or undone) before anything is read.
  files.readError = RecoverInterruptedWrite({files.settingsPath, files.definitionsPath});
  ReadOne(files.settingsPath, files.settings, files.settingsStatus, files.readError);
  ReadOne(files.definitionsPath, files.definitions, files.definitionsStatus, files.readError);
  ReadSettingsLines(files.settings, values);
  ReadDefinitionsLines(files.definitions, values);
  return files;
}

std::string SaveSettingsFiles(SettingsFiles& files, const SettingsValues& values) {
  // Writing back the empty lines of a file we failed to read would destroy it.
  if (!files.readError.empty()) return files.readError;
  LineFile settings = files.settings;
  LineFile definitions = files.definitions;
  WriteSettingsLines(settings, values);
  WriteDefinitionsLines(definitions, values);
  std::string error = WriteFilesAtomically({{files.settingsPath, JoinLines(settings)},
                                            {files.definitionsPath, JoinLines(definitions)}});
  if (!error.empty()) return error;
  files.settings = std::move(settings);
  files.definitions = std::move(definitions);
  files.settingsStatus = files.definitionsStatus = ReadStatus::ok;
  return {};
}
