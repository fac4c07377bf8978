// The two files the tool edits, found under the game root as the game finds them:
// "Global/Settings.txt" and "Global/Definitions.txt", any letter case.
#pragma once
#include <string>

#include "line_file.h"
#include "settings_values.h"

struct SettingsFiles {
  std::string settingsPath;
  std::string definitionsPath;
  LineFile settings;
  LineFile definitions;
  ReadStatus settingsStatus = ReadStatus::missing;
  ReadStatus definitionsStatus = ReadStatus::missing;
  std::string readError;  // why a file that exists could not be read
  // Where the files are when the game root cannot be written (one line), else "".
  std::string savesNote;
};

// Reads both files and fills `values` from what could be read; a file that is missing
// or unreadable leaves its fields at their initial values.
SettingsFiles LoadSettingsFiles(const std::string& root, SettingsValues& values);

// Rewrites the edited lines of both files and replaces both on disk, or neither.
// A file that is missing is written with the lines read (none); a file that exists but
// could not be read is never overwritten. Returns "" on success, otherwise what failed.
std::string SaveSettingsFiles(SettingsFiles& files, const SettingsValues& values);
