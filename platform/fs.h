// File system access. Engine paths are GBK and may use '\' separators and any letter
// case ("$\global\SETTINGS.TXT"); the OS sees UTF-8 paths with '/' whose components are
// matched ignoring ASCII case when no exact match exists.
// A game root may also be a zip archive (MountArchive): its path then names a read-only
// folder, and every reading call below reads inside it by the same rules.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Engine path (GBK, '\' or '/') to the OS path of an existing file when one matches,
// otherwise to the path as written with the components that did match fixed up.
std::string NativePath(std::string_view enginePath);

// The process's current directory, as an engine (GBK) string. Empty on failure.
std::string CurrentDirectory();
// Makes an engine path the current directory. False when it does not exist.
bool SetCurrentDirectory(std::string_view enginePath);
// The folder holding the running program (symbolic links resolved), as an engine (GBK)
// string without a trailing separator. Empty when the system cannot tell.
std::string ExecutableDirectory();
// The system this program was built for, as bundles are named for it: "linux-x86_64"
// or "windows-x86_64".
const char* BuildSystemName();

// Names (GBK, not paths) of the entries of the current directory matching pattern
// ("*.txt", "*.*", "" = all; '*' and '?' wildcards, ASCII case ignored), "." and ".."
// excluded, in the order the file system returns them. A missing directory gives none.
std::vector<std::string> ScanCurrentDirectory(std::string_view pattern);

// The same for the folder at enginePath, which stays where it was.
std::vector<std::string> ScanFolder(std::string_view enginePath, std::string_view pattern);

// fopen on an engine path (disk files only).
std::FILE* OpenFile(std::string_view enginePath, const char* mode);
// A file open for binary reading, only when it is a regular file (symbolic links
// followed): a FIFO, a device such as /dev/zero or a folder does not open, and opening
// never waits for a writer. Reads the mounted archive too.
class InputFile {
 public:
  explicit InputFile(std::string_view enginePath);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  bool IsOpen() const;
  // Bytes read into buffer; 0 at the end of the file or on a read error.
  std::size_t Read(void* buffer, std::size_t bytes);
  bool Failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
// Told the engine path of every file InputFile opens (every data file, script, image
// and sound the game reads); nullptr: nobody. Live reloading uses it.
using ReadObserver = void (*)(std::string_view enginePath);
void SetReadObserver(ReadObserver observer);
// Reads a whole regular file of at most maxBytes; false (out empty) otherwise.
bool ReadWholeFile(std::string_view enginePath, std::string& out, std::size_t maxBytes = 256u << 20);
bool FileExists(std::string_view enginePath);
bool IsFolder(std::string_view enginePath);
bool IsSymbolicLink(std::string_view enginePath);
// Writes data to a temporary file beside the target ("<name>.tmpXXXXXX"), flushes it and
// renames it over the target, so a crash never leaves a half-written file. A target that
// is a symbolic link keeps its link: the file it points to is replaced. False (old file
// kept) on failure, and when the target is there but not a regular file (a device, FIFO
// or folder is never replaced), with the system's reason in why when given. Nothing is
// ever written into the mounted archive.
bool WriteFileAtomic(std::string_view enginePath, std::string_view data, std::string* why = nullptr);
// Removes the temporary files that a killed WriteFileAtomic of this target left behind.
void RemoveStaleTemporaries(std::string_view enginePath);

// Opens the zip archive at enginePath as the game's files and makes its top folder the
// current directory: from then on enginePath names a read-only folder (its letter case
// matched like any folder's). Replaces the archive mounted before. False, with the
// reason in why, when it is no readable zip archive.
bool MountArchive(std::string_view enginePath, std::string& why);
// True when enginePath lies inside the mounted archive.
bool InArchive(std::string_view enginePath);
// True when a new file can be made in the folder at enginePath right now: tried by
// making and removing one. False in the archive, for a missing folder, on a read-only
// medium or without the right to write there.
bool CanWriteInFolder(std::string_view enginePath);
// Makes a folder and the folders above it that are missing. True when it is there.
bool MakeFolders(std::string_view enginePath);
// The user's own folder for a program's data (engine path, no trailing separator):
// $XDG_DATA_HOME/appName (default ~/.local/share/appName) on Linux, %APPDATA%\appName on
// Windows. Nothing is made. Empty when the system names no such place.
std::string UserDataFolder(std::string_view appName);

// '*' and '?' wildcard match, ASCII case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
