// Saving replaces several files as one step: a crash, a kill or a full disk must never
// leave a half-written file behind, nor one file new and the other old.
//
// The steps: every file is written to a temporary file beside its target
// (".<name>.XXXXXX") and flushed; then a journal naming each temporary file and its
// target is committed beside the first file; then the temporaries are renamed over
// their targets and the journal is removed. RecoverInterruptedWrite, run before the
// files are read, finishes the renames of a committed journal and removes temporaries
// that no committed journal names, so an interrupted save is either all done or undone.
#pragma once
#include <string>
#include <vector>

struct FileWrite {
  std::string path;
  std::string data;
};

// On failure the temporary files are removed, the old files are kept, and the result
// names the file and the reason. Success returns "". A target that is a symbolic link
// stays one: the file it points to is replaced.
std::string WriteFilesAtomically(const std::vector<FileWrite>& files);

// Finishes or undoes an interrupted WriteFilesAtomically of these targets (the same
// paths, the first one deciding where the journal lives). "" or what failed.
std::string RecoverInterruptedWrite(const std::vector<std::string>& targets);

// Tests stop a save after each step (the hook may end the process): 1..n temporaries
// written, then the journal committed, then each rename, then the journal removed.
using AtomicWriteStepHook = void (*)(int step);
void SetAtomicWriteStepHook(AtomicWriteStepHook hook);
