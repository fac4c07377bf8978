// Helpers shared by the fuzz targets: reports silenced and a scratch game root into which
// an input is written as the file a loader opens.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/paths.h"
#include "shell/report.h"

namespace fuzz {

// A game root made once per process; reports go nowhere. In memory (/dev/shm) where there
// is one: loaders that save flush to disk, which would slow fuzzing a hundredfold.
inline const std::string& ScratchRoot() {
  static const std::string root = [] {
    report::SetSink([](report::Kind, std::string_view) {});  // millions of bad inputs
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string tmpl = std::string(base) + "/orvane-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    paths::SetGameRoot(tmpl);
    static const std::string removeAtExit = tmpl;
    std::atexit([] { std::filesystem::remove_all(removeAtExit); });
    return tmpl;
  }();
  return root;
}

// Loaders make their data file's folder current; libFuzzer reads its corpus by relative
// paths. Hold one of these while a loader runs to come back afterwards.
class KeepWorkingDirectory {
 public:
  KeepWorkingDirectory() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~KeepWorkingDirectory() {
    if (fd_ >= 0) {
      if (::fchdir(fd_) != 0) std::abort();
      ::close(fd_);
    }
  }
  KeepWorkingDirectory(const KeepWorkingDirectory&) = delete;
  KeepWorkingDirectory& operator=(const KeepWorkingDirectory&) = delete;

 private:
  int fd_;
};

// Writes the input as <root>/<name> and returns that native path.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::string path = ScratchRoot() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
