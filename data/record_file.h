// CRecordFile: named numbers kept between runs ("$\global\Record.dat").
// Scripts see each named record as the variable "record." + name, bound to its value,
// so the record list must not change after the variables are registered.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CRecordFile {
 public:
  struct Record {
    std::string name;  // empty for a line that holds no key
    float value = 0.0f;
  };

  // Reads the "[data]" section: one record per raw line, keyed lines named. A missing
  // file is an empty one (a deleted save); a file that cannot be read is reported.
  void Load(std::string_view path);
  // Writes the records this run changed into the file as it is on disk now, so a second
  // copy of the game saving in between keeps every record this one left alone. Lines
  // from an over-long line on, which no reader sees, follow the records byte for byte.
  // Writes nothing when no record changed. The file is replaced atomically. True when
  // there was nothing to write or the write succeeded; a failure is reported with the
  // file's path and the reason.
  bool Save() const;
  // Adds the named records of other whose names this file lacks (letter case ignored),
  // as if they had been loaded: a player's copy of the records gains those a newer game
  // brings. They are saved only when a run changes them.
  void AddMissing(const CRecordFile& other);

  std::string name = "CRecordFile";
  std::vector<Record> records;
  std::string path;  // as given to Load, unresolved
  // The file was a symbolic link to something that is not a record file: its folder's
  // leftover temporaries are not ours to remove.
  bool foreignLink = false;

 private:
  std::vector<float> loaded_;  // the values as loaded, to tell which records changed
};
