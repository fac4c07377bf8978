// A scratch game root for one test, removed with everything in it afterwards.
#pragma once
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string At(const std::string& relative) const { return path_ + "/" + relative; }
  void MakeFolder(const std::string& relative) const;
  // Writes bytes exactly as given, creating the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;  // "<missing>" when absent
  bool Exists(const std::string& relative) const;
  std::vector<std::string> Entries(const std::string& relative) const;  // sorted names

 private:
  std::string path_;
};
