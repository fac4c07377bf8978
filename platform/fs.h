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

// Names (GBK, not paths) of the entries of the current directory matching pattern
// ("*.txt", "*.*", "" = all; '*' and '?' wildcards, ASCII case ignored), "." and ".."
// excluded, in the order the file system returns them. A missing directory gives none.
std::vector<std::string> ScanCurrentDirectory(std::string_view pattern);

// fopen on an engine path.
std::FILE* OpenFile(std::string_view enginePath, const char* mode);
bool ReadWholeFile(std::string_view enginePath, std::string& out);
bool FileExists(std::string_view enginePath);
// Writes data to a temporary file beside the target, flushes it and renames it over
// the target, so a crash never leaves a half-written file. False (old file kept) on failure.
bool WriteFileAtomic(std::string_view enginePath, std::string_view data);

// '*' and '?' wildcard match, ASCII case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
