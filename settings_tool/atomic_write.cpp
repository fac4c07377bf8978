#include "atomic_write.h"

#include "system_calls.h"

namespace {

constexpr char kJournalName[] = ".orvane-settings.journal";
constexpr char kJournalEnd[] = "end";
constexpr char kTempSuffix[] = "XXXXXX";  // replaced by CreateUniqueFile
constexpr std::size_t kTempSuffixLength = sizeof kTempSuffix - 1;
constexpr std::size_t kMaxJournalBytes = 65535;

AtomicWriteStepHook g_stepHook = nullptr;
void Step(int step) {
  if (g_stepHook) g_stepHook(step);
}

std::string Failure(const std::string& path, const std::string& why) { return path + ": " + why; }

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string JournalPath(const std::string& firstTarget) { return DirectoryOf(firstTarget) + "/" + kJournalName; }

// The temporary files of a target are ".<name>." plus six characters, in its folder.
bool IsTempOf(const std::string& temp, const std::string& target) {
  // Appended piece by piece: GCC 12 misreads "." + s + "." as an overlapping copy (-Wrestrict).
  std::string prefix(1, '.');
  prefix.append(NameOf(target)).push_back('.');
  std::string name = NameOf(temp);
  return DirectoryOf(temp) == DirectoryOf(target) && name.size() == prefix.size() + kTempSuffixLength &&
         name.compare(0, prefix.size(), prefix) == 0;
}

struct Pending {
  std::string target;
  std::string temp;
};

void RemoveTemps(const std::vector<Pending>& pending) {
  for (const Pending& p : pending) RemoveFile(p.temp);
}

// A new file beside `path` that only our temporaries are named like.
std::string TempPattern(const std::string& path) {
  // Appended piece by piece: GCC 12 misreads "." + s + "." as an overlapping copy (-Wrestrict).
  std::string pattern = DirectoryOf(path);
  pattern.append("/.").append(NameOf(path)).append(".").append(kTempSuffix);
  return pattern;
}

// Writes one temporary file; "" or the failure message.
std::string WriteTemp(const std::string& target, const std::string& data, std::string& temp) {
  EntryKind kind = KindOf(target, true);
  if (kind != EntryKind::none && kind != EntryKind::file) return target + ": not a regular file";
  temp = TempPattern(target);
  std::string error = CreateUniqueFile(temp, data, kind == EntryKind::file ? target : std::string());
  return error.empty() ? error : Failure(target, error);
}

// The journal: temporary and target paths, each ended by a zero byte, then "end".
std::string JournalText(const std::vector<Pending>& pending) {
  std::string text;
  for (const Pending& p : pending) {
    text += p.temp;
    text += '\0';
    text += p.target;
    text += '\0';
  }
  return text + kJournalEnd;
}

// Commits the journal with one rename, so it is either absent or complete.
std::string CommitJournal(const std::string& journal, const std::vector<Pending>& pending) {
  std::string temp = TempPattern(journal);
  std::string error = CreateUniqueFile(temp, JournalText(pending), {});
  if (error.empty()) error = RenameOver(temp, journal);
  if (!error.empty() && !temp.empty()) RemoveFile(temp);
  if (error.empty()) SyncFolder(DirectoryOf(journal));
  return error.empty() ? error : Failure(journal, error);
}

// Reads a committed journal; false when there is none or it is not one of ours.
bool ReadJournal(const std::string& journal, std::vector<Pending>& pending) {
  std::string text, error;
  if (ReadWholeFile(journal, kMaxJournalBytes, text, error) != ReadStatus::ok) return false;
  std::size_t end = sizeof kJournalEnd - 1;
  if (text.size() < end || text.compare(text.size() - end, end, kJournalEnd) != 0) return false;
  text.resize(text.size() - end);
  std::vector<std::string> parts;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t zero = text.find('\0', pos);
    if (zero == std::string::npos) return false;
    parts.push_back(text.substr(pos, zero - pos));
    pos = zero + 1;
  }
  if (parts.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    // Only our own temporaries beside their targets: the journal never moves other files.
    if (!IsTempOf(parts[i], parts[i + 1])) return false;
    pending.push_back({parts[i + 1], parts[i]});
  }
  return true;
}

// Removes the temporaries of target that are still lying about.
void RemoveStaleTemps(const std::string& target) {
  std::string dir = DirectoryOf(target);
  for (const std::string& name : FolderEntries(dir)) {
    std::string path = dir + "/" + name;
    if (IsTempOf(path, target) && KindOf(path, false) == EntryKind::file) RemoveFile(path);
  }
}

}  // namespace

void SetAtomicWriteStepHook(AtomicWriteStepHook hook) { g_stepHook = hook; }

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  if (files.empty()) return {};
  std::vector<Pending> pending;
  for (const FileWrite& f : files) {
    Pending p;
    p.target = ResolveLink(f.path);  // a symbolic link stays one: the file it points to is replaced
    std::string error = WriteTemp(p.target, f.data, p.temp);
    if (!p.temp.empty()) pending.push_back(p);
    if (!error.empty()) {
      RemoveTemps(pending);
      return error;
    }
    Step(static_cast<int>(pending.size()));
  }
  std::string journal = JournalPath(files.front().path);
  std::string error = CommitJournal(journal, pending);
  if (!error.empty()) {
    RemoveTemps(pending);
    return error;
  }
  int step = static_cast<int>(pending.size());
  Step(++step);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    std::string why = RenameOver(pending[i].temp, pending[i].target);
    if (!why.empty()) {
      // Nothing can be undone once a file is replaced; the journal stays so that the
      // next start completes the save.
      if (i == 0) {
        RemoveFile(journal);
        RemoveTemps(pending);
      }
      return Failure(pending[i].target, why);
    }
    Step(++step);
  }
  for (const Pending& p : pending) SyncFolder(DirectoryOf(p.target));
  RemoveFile(journal);
  SyncFolder(DirectoryOf(journal));
  Step(++step);
  return {};
}

std::string RecoverInterruptedWrite(const std::vector<std::string>& targets) {
  if (targets.empty()) return {};
  std::string journal = JournalPath(targets.front());
  std::vector<Pending> pending;
  std::string error;
  if (ReadJournal(journal, pending)) {
    // Committed: every temporary file was complete, so finish the renames.
    for (const Pending& p : pending) {
      if (KindOf(p.temp, false) == EntryKind::none) continue;  // renamed before the interruption
      std::string why = RenameOver(p.temp, p.target);
      if (!why.empty() && error.empty()) error = Failure(p.target, why);
    }
    for (const Pending& p : pending) SyncFolder(DirectoryOf(p.target));
  }
  if (!error.empty()) return error;  // keep what the next attempt needs
  RemoveFile(journal);
  RemoveStaleTemps(journal);  // a journal whose commit was interrupted
  // Temporaries no committed journal names: the save they belonged to never happened.
  for (const std::string& t : targets) RemoveStaleTemps(ResolveLink(t));
  return {};
}
