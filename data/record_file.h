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

  // Reads the "[data]" section: one record per raw line, keyed lines named.
  void Load(std::string_view path);
  // Replaces the file with "[data]" and the named records ("name=%f"), atomically.
  // Does nothing (true) when nothing was loaded; false when the write failed.
  bool Save() const;

  std::string name = "CRecordFile";
  std::vector<Record> records;
  std::string path;  // as given to Load, unresolved
  // The file was a symbolic link to something that is not a record file: saving would
  // overwrite a file of someone else's, so it is refused.
  bool foreignLink = false;
};
