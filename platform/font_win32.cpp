// Font faces from the Windows fonts folder. There is no fontconfig: every installed font
// file (those the registry lists, for the machine and the user, and the files of the
// fonts folder) is opened once with FreeType, which reads its family names (the
// localised ones too, so "宋体" finds SimSun), weight and slant; requests are matched
// against that list.
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/ascii.h"
#include "platform/font_info.h"
#include "platform/font_match.h"
#include "platform/wide_win32.h"

namespace platform::sys {
namespace {

using Installed = FaceInfo;

std::string FontsFolder() {
  wchar_t dir[MAX_PATH];
  UINT n = GetWindowsDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "C:/Windows/Fonts";
  return Narrow(std::wstring(dir, n)) + "/Fonts";
}

// A face file read through the wide-character API, whatever letters its path has.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* f = static_cast<std::FILE*>(stream->descriptor.pointer);
  if (_fseeki64(f, static_cast<long long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
  return count == 0 ? 0 : static_cast<unsigned long>(std::fread(buffer, 1, count, f));
}

void CloseStream(FT_Stream stream) {
  std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
  delete stream;
}

FT_Library IndexLibrary() {
  struct Holder {
    FT_Library lib = nullptr;
    Holder() { FT_Init_FreeType(&lib); }
    ~Holder() {
      if (lib) FT_Done_FreeType(lib);
    }
  };
  static Holder holder;
  return holder.lib;
}

void AddFace(FT_Face face, const std::string& file, int index, std::vector<Installed>& out) {
  Installed f;
  f.file = file;
  f.index = index;
  if (ReadFaceInfo(face, f)) out.push_back(std::move(f));
}

const std::vector<Installed>& InstalledFaces() {
  static const std::vector<Installed> faces = [] {
    std::vector<Installed> out;
    const std::string folder = FontsFolder();
    std::vector<std::string> files;
    auto add = [&](std::string file) {
      std::replace(file.begin(), file.end(), '\\', '/');
      const std::string lower = ascii::Lower(file);
      const std::size_t dot = lower.rfind('.');
      const std::string ext = dot == std::string::npos ? "" : lower.substr(dot);
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".otc") files.push_back(file);
    };
    // The registry's lists: a bare file name lives in the fonts folder.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      HKEY key;
      if (RegOpenKeyExW(root, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ, &key) != 0)
        continue;
      for (DWORD i = 0;; ++i) {
        wchar_t name[512], data[1024];
        DWORD nameLen = std::size(name), type = 0, dataBytes = sizeof data - sizeof(wchar_t);
        LONG r = RegEnumValueW(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        wchar_t expanded[1024];
        DWORD n = type == REG_EXPAND_SZ ? ExpandEnvironmentStringsW(data, expanded, DWORD(std::size(expanded))) : 0;
        std::string file = Narrow(n > 0 && n <= std::size(expanded) ? expanded : data);
        const bool bare = file.find_first_of("/\\") == std::string::npos;
        add(bare ? folder + "/" + file : file);
      }
      RegCloseKey(key);
    }
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileExW(Widen(folder + "/*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                nullptr, 0);
    if (h != INVALID_HANDLE_VALUE) {
      do add(folder + "/" + Narrow(found.cFileName));
      while (FindNextFileW(h, &found));
      FindClose(h);
    }
    // The same choice among equals on every run, each file once.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return ascii::Lower(a) < ascii::Lower(b);
    });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const std::string& a, const std::string& b) { return ascii::EqualNoCase(a, b); }),
                files.end());
    for (const std::string& file : files) {
      for (int index = 0, count = 1; index < count; ++index) {
        FT_Face face = nullptr;
        if (!OpenFaceFile(IndexLibrary(), file, index, &face)) break;
        count = static_cast<int>(face->num_faces);
        AddFace(face, file, index, out);
        FT_Done_Face(face);
      }
    }
    return out;
  }();
  return faces;
}

const Installed* Best(const std::vector<const Installed*>& candidates, int weight, bool italic) {
  return Closest(candidates, weight, italic);
}

std::vector<const Installed*> OfFamily(std::string_view lowerFamily) {
  return sys::OfFamily(InstalledFaces(), std::string(lowerFamily));
}

// The face a request falls back to when its family is not installed: the first of the
// usual system families that is, else any face (a Chinese one for Chinese requests).
const Installed* Substitute(int weight, bool italic, bool chinese) {
  static constexpr std::string_view kChinese[] = {"microsoft yahei", "simsun", "simhei", "nsimsun", "dengxian",
                                                  "wenquanyi micro hei"};
  static constexpr std::string_view kLatin[] = {"arial", "tahoma", "segoe ui", "microsoft sans serif",
                                                "dejavu sans", "liberation sans"};
  for (std::string_view name : chinese ? std::span<const std::string_view>(kChinese)
                                       : std::span<const std::string_view>(kLatin))
    if (const Installed* f = Best(OfFamily(name), weight, italic)) return f;
  std::vector<const Installed*> any;
  for (const Installed& f : InstalledFaces())
    if (!chinese || f.cjk) any.push_back(&f);
  if (any.empty() && chinese) return Substitute(weight, italic, false);
  return Best(any, weight, italic);
}

}  // namespace

FaceMatch FindFace(const std::string& family, int weight, bool italic, const char* lang) {
  FaceMatch m;
  const std::string wanted = ascii::Lower(family);
  const Installed* f = wanted.empty() ? nullptr : Best(OfFamily(wanted), weight, italic);
  m.exact = f != nullptr;
  if (!f) f = Substitute(weight, italic, lang && std::strcmp(lang, "zh-cn") == 0);
  if (!f) return m;
  const bool exact = m.exact;
  m = MatchOf(*f, weight, italic);
  m.exact = exact;
  return m;
}

bool OpenFaceFile(FT_Library library, const std::string& file, int index, FT_Face* face) {
  std::FILE* f = _wfopen(Widen(file).c_str(), L"rb");
  if (!f) return false;
  _fseeki64(f, 0, SEEK_END);
  const long long size = _ftelli64(f);
  auto* stream = new FT_StreamRec{};
  stream->descriptor.pointer = f;
  stream->size = static_cast<unsigned long>(size < 0 ? 0 : size);
  stream->read = ReadStream;
  stream->close = CloseStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  // FreeType closes the stream (CloseStream) on failure too.
  return FT_Open_Face(library, &args, index, face) == 0;
}

}  // namespace platform::sys
