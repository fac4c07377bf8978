// The mounted game archive behind fs.h: a zip file read through PhysicsFS. Paths here
// are UTF-8 with '/' inside the archive ("Global/Settings.txt"; "" is its top folder),
// spelt as the archive stores them. Only the platform layer includes this header.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::archive {

// Opens the zip at native (an OS path) as the one mounted archive, in place of any
// other. False, with the library's reason in why, when it is no readable zip.
bool Mount(const std::string& native, std::string& why);
void Unmount();
// The OS path the archive was mounted from, made absolute; empty when none is.
const std::string& Path();
// The part of an absolute native path below the mounted archive, with "." and ".."
// resolved; false when the path does not lie in it.
bool Inside(std::string_view native, std::string& inner);

bool Exists(const std::string& inner);
bool IsFolder(const std::string& inner);
// Entry names of a folder in the archive's order, until visit returns false. False when
// it is no folder.
bool ListFolder(const std::string& inner, const std::function<bool(std::string_view name)>& visit);

// A file of the archive open for reading.
class Reader {
 public:
  explicit Reader(const std::string& inner);  // regular files only
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  // Bytes read, 0 at the end; failed() tells a damaged entry from the end.
  std::size_t Read(void* buffer, std::size_t bytes);
  bool Failed() const { return failed_; }

 private:
  void* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace platform::archive
