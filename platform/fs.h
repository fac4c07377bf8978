// File system access. Engine paths are GBK and may use '\' separators and any letter
// case ("$\global\SETTINGS.TXT"); the OS sees UTF-8 paths with '/' whose components are
// matched ignoring ASCII case when no exact match exists.
#pragma once
#include <cstdio>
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

// fopen on an engine path.
std::FILE* OpenFile(std::string_view enginePath, const char* mode);
// Opens an engine path for binary reading only when it is a regular file (symbolic links
// followed): a FIFO, a device such as /dev/zero or a folder gives nullptr, and opening
// never waits for a writer.
std::FILE* OpenRegularFile(std::string_view enginePath);
// Told the engine path of every file OpenRegularFile opens (every data file, script,
// image and sound the game reads); nullptr: nobody. Live reloading uses it.
using ReadObserver = void (*)(std::string_view enginePath);
void SetReadObserver(ReadObserver observer);
// Reads a whole regular file of at most maxBytes; false (out empty) otherwise.
bool ReadWholeFile(std::string_view enginePath, std::string& out, std::size_t maxBytes = 256u << 20);
bool FileExists(std::string_view enginePath);
bool IsSymbolicLink(std::string_view enginePath);
// Writes data to a temporary file beside the target ("<name>.tmpXXXXXX"), flushes it and
// renames it over the target, so a crash never leaves a half-written file. A target that
// is a symbolic link keeps its link: the file it points to is replaced. False (old file
// kept) on failure, and when the target is there but not a regular file (a device, FIFO
// or folder is never replaced).
bool WriteFileAtomic(std::string_view enginePath, std::string_view data);
// Removes the temporary files that a killed WriteFileAtomic of this target left behind.
void RemoveStaleTemporaries(std::string_view enginePath);

// '*' and '?' wildcard match, ASCII case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
