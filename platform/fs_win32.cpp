// The Windows side of the file system layer: every name goes through the wide-character
// API, so file names in any language work whatever the system's code page.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
// windows.h names the API's wide or narrow variant with this macro; here it is ours.
#undef SetCurrentDirectory

#include <cstdio>
#include <cwchar>

#include "platform/fs.h"
#include "platform/fs_sys.h"
#include "platform/text.h"
#include "platform/wide_win32.h"

namespace platform {
namespace sys {

// Any failure of GetFileAttributesW, whether the path is missing or refused, reads as false.
bool Exists(const std::string& p) { return GetFileAttributesW(Widen(p).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ListFolder(const std::string& dir, const std::function<bool(std::string_view name)>& visit) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW(Widen(dir.empty() ? std::string("*") : dir + "/*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
    if (!visit(Narrow(found.cFileName))) break;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return true;
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

}  // namespace sys

using sys::Narrow;
using sys::Widen;

// The first call reports the size including the terminator, and the second returns the length
// without it: 8, then 7, for "C:\game". A directory that grew in between gives n >= size and an
// empty result.
std::string CurrentDirectory() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::wstring buf(n, L'\0');
  n = GetCurrentDirectoryW(n, buf.data());
  if (n == 0 || n >= buf.size()) return {};
  buf.resize(n);
  return Utf8ToGbk(Narrow(buf));
}

bool SetCurrentDirectory(std::string_view enginePath) {
  std::string p = NativePath(enginePath);
  return !p.empty() && SetCurrentDirectoryW(Widen(p).c_str()) != 0;
}

const char* BuildSystemName() { return "windows-x86_64"; }

std::string ExecutableDirectory() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // GetModuleFileNameW returns the buffer size when it cut the name, so the buffer doubles from
    // MAX_PATH until the name fits.
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);  // the name was cut: ask again with more room
  }
  // Either separator ends the folder. "C:\game\app.exe" gives "C:\game", backslashes kept, and
  // "C:\app.exe" gives "C:".
  std::size_t slash = buf.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  buf.resize(slash);
  return Utf8ToGbk(Narrow(buf));
}

bool IsSymbolicLink(std::string_view enginePath) {
  DWORD a = GetFileAttributesW(Widen(NativePath(enginePath)).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string sys::StoredSpelling(const std::string& native) {
  // Backup semantics open folders too; no access right is needed to ask for the name.
  HANDLE h = CreateFileW(Widen(native).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return native;
  std::wstring buf(MAX_PATH, L'\0');
  // FILE_NAME_NORMALIZED spells the names as stored. When the buffer is too small, the call
  // returns the size needed, terminator included, and is repeated with that much room.
  DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
  if (n >= buf.size()) {
    buf.resize(n);
    n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(h);
  if (n == 0 || n >= buf.size()) return native;
  buf.resize(n);
  // The answer is \\?\C:\... or \\?\UNC\server\share\...; the rest of the engine
  // writes C:/... and //server/share/...
  std::wstring_view name = buf;
  std::wstring out;
  // The prefix "\\?\UNC\" is eight characters. "\\?\UNC\srv\share\a" becomes "//srv/share/a", and
  // "\\?\C:\Game\x" becomes "C:/Game/x".
  if (name.starts_with(L"\\\\?\\UNC\\")) out = L"\\\\" + std::wstring(name.substr(8));
  else if (name.starts_with(L"\\\\?\\")) out = name.substr(4);
  else out = name;
  for (wchar_t& c : out)
    if (c == L'\\') c = L'/';
  return Narrow(out);
}

std::FILE* sys::OpenRegular(const std::string& native) {
  // A folder does not open without backup semantics; a device (NUL, CON, a pipe) opens
  // but is no disk file.
  HANDLE h = CreateFileW(Widen(native).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // The check is made on the open handle, so the file tested is the one that gets read.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return nullptr;
  }
  // The handle passes to the descriptor and then to the FILE. A failed _fdopen is undone by
  // _close, which also closes the handle.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "rb");
  if (!f) _close(fd);
  return f;
}

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr std::size_t kTempSuffixLength = 6;

// A symbolic link stands for the file it points to.
std::wstring WriteTarget(std::string_view enginePath) {
  std::wstring target = Widen(NativePath(enginePath));
  DWORD a = GetFileAttributesW(target.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return target;
  HANDLE h = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return target;
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetFinalPathNameByHandleW(h, buf, DWORD(std::size(buf)), FILE_NAME_NORMALIZED);
  CloseHandle(h);
  return n > 0 && n < std::size(buf) ? std::wstring(buf, n) : target;
}

std::wstring DirectoryOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring NameOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Reparse points count as not plain, so WriteFileAtomic refuses a link it could not resolve and
// RemoveStaleTemporaries leaves links alone.
bool IsPlainFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

// A new file of the name target + ".tmp" + six letters, opened for writing.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& name) {
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // The seed mixes the tick count with the process id in its high half, so two processes starting
  // on the same tick draw different names.
  unsigned long long seed = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + std::wstring(kTempInfix.begin(), kTempInfix.end());
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) {
      // A linear congruential step; its high bits pick one of the 62 letters (size - 1 leaves out
      // the terminator).
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      name.push_back(kLetters[(seed >> 33) % (std::size(kLetters) - 1)]);
    }
    // CREATE_NEW fails when the name is taken, and share mode 0 keeps others out while the file is
    // written.
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name clash tries again, up to 100 times; any other error returns the invalid handle
    // at once.
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

void RemoveStaleTemporaries(std::string_view enginePath) {
  const std::wstring target = WriteTarget(enginePath);
  const std::wstring dir = DirectoryOf(target);
  const std::wstring prefix = NameOf(target) + std::wstring(kTempInfix.begin(), kTempInfix.end());
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW((dir + L"/*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return;
  // Matches are deleted during the search itself, judged by the attributes in the find data.
  do {
    const std::wstring_view name = found.cFileName;
    // Only plain files: a folder or link of that name is not ours.
    if (name.size() == prefix.size() + kTempSuffixLength && name.substr(0, prefix.size()) == prefix &&
        IsPlainFile(found.dwFileAttributes))
      DeleteFileW((dir + L"/" + std::wstring(name)).c_str());
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

bool WriteFileAtomic(std::string_view enginePath, std::string_view data) {
  const std::wstring target = WriteTarget(enginePath);
  DWORD existing = GetFileAttributesW(target.c_str());
  // A missing target is allowed, but an existing one must be a plain file.
  if (existing != INVALID_FILE_ATTRIBUTES && !IsPlainFile(existing)) return false;
  std::wstring tmp;
  HANDLE h = CreateTemporary(target, tmp);
  if (h == INVALID_HANDLE_VALUE) return false;
  const char* p = data.data();
  std::size_t left = data.size();
  bool ok = true;
  while (ok && left > 0) {
    // WriteFile takes a DWORD count, so the data goes in pieces of at most 1 GiB: 3 GiB takes
    // three calls.
    DWORD chunk = left > (1u << 30) ? (1u << 30) : DWORD(left), wrote = 0;
    ok = WriteFile(h, p, chunk, &wrote, nullptr) != 0;
    p += wrote;
    left -= wrote;
  }
  // The data reaches the disk before the move lets the target name point to it.
  if (ok) ok = FlushFileBuffers(h) != 0;
  // The temporary is open without sharing, so it must be closed before the move.
  if (!CloseHandle(h)) ok = false;
  // MOVEFILE_WRITE_THROUGH returns only once the move is flushed.
  if (ok) ok = MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  // On any failure the temporary is deleted and the old file stays.
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

}  // namespace platform
