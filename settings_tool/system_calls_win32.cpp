// The Windows side of system_calls.h, through the wide-character API. Windows takes '/'
// between folders as well as '\', so paths need no rewriting on the way in.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "system_calls.h"
#include "wide_text_win32.h"

namespace {

std::string LastError() { return SystemErrorText(::GetLastError()); }

// Each WriteFile gets at most 1 MiB, so the count always fits a DWORD.
bool WriteAll(HANDLE file, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr)) return false;
    done += written;
  }
  return true;
}


}  // namespace

ReadStatus ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, std::string& error) {
  data.clear();
  error.clear();
  std::wstring wide = Widen(path);
  // Attributes are read first so that a missing file or folder can be told apart from one that
  // cannot be opened.
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadStatus::missing;
    error = SystemErrorText(code);
    return ReadStatus::unreadable;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    error = "is a folder";
    return ReadStatus::unreadable;
  }
  // The share flags let other programs read, write, rename or delete the file while it is read
  // here.
  HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastError();
    return ReadStatus::unreadable;
  }
  LARGE_INTEGER size{};
  // FILE_TYPE_DISK turns away pipes, consoles and other devices that GetFileAttributesW did not
  // catch.
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size) ||
      static_cast<unsigned long long>(size.QuadPart) > limit) {
    error = ::GetFileType(file) != FILE_TYPE_DISK ? "not a regular file" : "file too large";
    ::CloseHandle(file);
    return ReadStatus::unreadable;
  }
  char buffer[16384];
  for (;;) {
    DWORD n = 0;
    // The size is checked against `limit` again on each chunk, in case the file grows after
    // GetFileSizeEx.
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr) || data.size() + n > limit) {
      error = n > 0 ? "file too large" : LastError();
      data.clear();
      ::CloseHandle(file);
      return ReadStatus::unreadable;
    }
    if (n == 0) break;
    data.append(buffer, n);
  }
  ::CloseHandle(file);
  return ReadStatus::ok;
}

EntryKind KindOf(const std::string& path, bool followLinks) {
  DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::none;
  // Without followLinks any reparse point counts as a link. With it, a reparse point is classed by
  // its folder and device bits like any other entry.
  if (!followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return EntryKind::link;
  return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? EntryKind::other : EntryKind::file;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW(Widen((dir.empty() ? "." : dir) + "/*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

std::string ResolveLink(const std::string& path) {
  if (KindOf(path, false) != EntryKind::link) return path;
  // Access 0 is enough to ask for the final path. FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open
  // folders as well as files.
  HANDLE file = ::CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  wchar_t target[MAX_PATH * 4];
  DWORD n = ::GetFinalPathNameByHandleW(file, target, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(file);
  // When the buffer is too small the call returns the size it needs, which is at least the buffer
  // size, so the link is kept as it is.
  if (n == 0 || n >= MAX_PATH * 4) return path;
  std::wstring_view resolved(target, n);
  // Example: "\\?\UNC\host\share\a" becomes "//host/share/a", and "\\?\C:\x" becomes "C:/x".
  if (resolved.starts_with(L"\\\\?\\UNC\\")) return "//" + ForwardSlashes(Narrow(resolved.substr(8)));
  if (resolved.starts_with(L"\\\\?\\")) resolved.remove_prefix(4);
  return ForwardSlashes(Narrow(resolved));
}

std::string CreateUniqueFile(std::string& path, const std::string& data, const std::string&) {
  // The new file takes its permissions from its folder, as every new file there does.
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The seed is shared by every call in the process and keeps advancing, so a retry or a later
  // call draws new letters.
  static unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20);
  // The last six characters of `path` are overwritten in place on each attempt.
  std::size_t tail = path.size() - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      path[tail + i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    // CREATE_NEW fails on a name that is already taken, which is the cue to try again. Share mode
    // 0 keeps others out while the file is written.
    HANDLE file = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      std::string error = LastError();
      path.clear();
      return error;
    }
    bool ok = WriteAll(file, data) && ::FlushFileBuffers(file);
    // If the write or the flush fails, `path` still names the created file, so the caller can
    // remove it.
    std::string error = ok ? std::string() : LastError();
    ::CloseHandle(file);
    return error;
  }
  // After 100 taken names, the call gives up as if the name still existed.
  path.clear();
  return SystemErrorText(ERROR_FILE_EXISTS);
}

std::string RenameOver(const std::string& from, const std::string& to) {
  // MOVEFILE_REPLACE_EXISTING lets the rename go over an existing file in one call.
  if (::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return LastError();
}

void RemoveFile(const std::string& path) { ::DeleteFileW(Widen(path).c_str()); }

// MOVEFILE_WRITE_THROUGH already waits for each rename to reach the disk.
void SyncFolder(const std::string&) {}

// The Windows front end never changes the C locale, and MinGW's strtod reads every form
// glibc's does (hex, infinities), rounding the same.
double ParseDoubleC(const char* text) { return std::strtod(text, nullptr); }

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A return equal to the buffer size means the name was cut. Example: a 300-character path
    // first returns 260 and is then read again with a 520-character buffer.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // the name was cut: ask again with more room
  }
  std::string folder = ForwardSlashes(Narrow(path));
  std::size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}
