// Watching folders for files that were written: what `orvane --watch` reloads. On Linux
// the kernel tells (inotify); elsewhere the files' modification times are compared.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches an engine path's folder and every folder below it, including folders made
  // later. False when the folder cannot be watched.
  bool Watch(std::string_view folder);
  // The files (canonical OS paths) written since the last call, each once, in the order
  // they were first written. A file counts when it was closed after writing or moved
  // into a watched folder (how editors save), never while it is being written. Never
  // waits.
  std::vector<std::string> TakeWritten();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The canonical OS path (absolute, links and "." resolved as far as they exist, UTF-8,
// '/' between components) of an engine path; the native path itself when it cannot be
// resolved.
std::string CanonicalPath(std::string_view enginePath);

}  // namespace platform
