// The few calls the settings tool's shared code makes into the system, one implementation
// per system (system_calls_posix.cpp, system_calls_win32.cpp). Paths are UTF-8 with '/'
// between folders; a failure comes back as the system's own text for it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum class ReadStatus { ok, missing, unreadable };

// The whole of a regular file of at most `limit` bytes. A file that does not exist is
// `missing`; anything else that cannot be read (a folder, a device, a FIFO, which is
// never waited on, a file too large) is `unreadable` and `error` says why.
ReadStatus ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, std::string& error);

enum class EntryKind { none, file, link, other };
// What is at `path`; with followLinks a symbolic link counts as what it points to.
EntryKind KindOf(const std::string& path, bool followLinks);

// The names in a folder, without "." and ".."; none when it cannot be listed.
std::vector<std::string> FolderEntries(const std::string& dir);

// The file a symbolic link points to; any other path as it is.
std::string ResolveLink(const std::string& path);

// Creates a new file from `path`, whose last six characters ("XXXXXX") are replaced to
// make a name nobody uses, holding `data` flushed to disk, with the permissions of the
// file `permissionsOf` when it exists. "" or why it failed; `path` is cleared when no
// file was created.
std::string CreateUniqueFile(std::string& path, const std::string& data, const std::string& permissionsOf);

// Renames `from` over `to` in one step. "" or why it failed.
std::string RenameOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// Makes the renames inside a folder durable (where the system needs it).
void SyncFolder(const std::string& dir);

// The folder holding the running program; "" when the system cannot tell.
std::string ProgramFolder();

// C's strtod in the "C" locale, whatever locale the front end set.
double ParseDoubleC(const char* text);
