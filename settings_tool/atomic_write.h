// Saving replaces several files as one step: a crash or a full disk must never leave a
// half-written settings file behind.
#pragma once
#include <string>
#include <vector>

struct FileWrite {
  std::string path;
  std::string data;
};

// Writes every file to a temporary file beside its target and flushes it to disk; only
// when all of them are written are they renamed over their targets. On failure the
// temporary files are removed, the old files are kept, and the result names the file
// and the reason. Success returns "".
std::string WriteFilesAtomically(const std::vector<FileWrite>& files);
