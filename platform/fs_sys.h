// The file system calls behind fs.h, on native (UTF-8, '/'-separated) paths: POSIX on
// Linux (fs_posix.cpp), the Win32 wide-character API on Windows (fs_win32.cpp). The
// path rules themselves (separators, letter case, wildcards) are fs.cpp's, the same on
// both. Only the platform layer includes this header.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace platform::sys {

bool Exists(const std::string& path);
// Calls visit with the entry names of a folder ("" = the current one), "." and ".." left
// out, in the order the file system gives them, until visit returns false. False when
// the folder cannot be read.
bool ListFolder(const std::string& dir, const std::function<bool(std::string_view name)>& visit);
std::FILE* OpenStream(const std::string& path, const char* mode);
// Opens a regular file for reading; a folder, a FIFO or a device is refused (nullptr).
std::FILE* OpenRegular(const std::string& path);
// An absolute path of an existing file or folder spelt as the file system stores it
// (where names match ignoring letter case); the path itself when it cannot be told.
std::string StoredSpelling(const std::string& path);
// The process's current directory (engine, GBK) and changing it; no archive here.
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);
bool MakeFolder(const std::string& path);
// Makes and removes a new file in the folder.
bool CanWriteIn(const std::string& folder);
// fs.h's WriteFileAtomic on a disk path (engine path, any letter case).
bool WriteAtomic(std::string_view enginePath, std::string_view data, std::string* why);
// The folder the system keeps users' program data in (UTF-8), or empty.
std::string UserDataBase();

}  // namespace platform::sys
