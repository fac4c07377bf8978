// Font faces from the Windows fonts folder. There is no fontconfig: every installed font
// file (those the registry lists, for the machine and the user, and the files of the
// fonts folder) is opened once with FreeType, which reads its family names (the
// localised ones too, so "宋体" finds SimSun), weight and slant; requests are matched
// against that list.
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/ascii.h"
#include "platform/font_match.h"
#include "platform/wide_win32.h"

namespace platform::sys {
namespace {

struct Installed {
  std::string file;
  int index = 0;
  std::vector<std::string> families;  // lower case; the first is the face's own
  std::string family;                 // as the face writes it
  int weight = 400;
  bool italic = false;
  bool cjk = false;  // has Chinese characters
};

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

// Name table strings in UTF-16BE (Microsoft platform) to UTF-8.
std::string Utf16BeName(const FT_SfntName& name) {
  std::wstring wide;
  for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
    wide.push_back(wchar_t((name.string[i] << 8) | name.string[i + 1]));
  return Narrow(wide);
}

void AddFace(FT_Face face, const std::string& file, int index, std::vector<Installed>& out) {
  Installed f;
  f.file = file;
  f.index = index;
  f.family = face->family_name ? face->family_name : "";
  if (!f.family.empty()) f.families.push_back(ascii::Lower(f.family));
  for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face); i < n; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT) continue;
    if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
    std::string utf8 = ascii::Lower(Utf16BeName(name));
    if (!utf8.empty() && std::find(f.families.begin(), f.families.end(), utf8) == f.families.end())
      f.families.push_back(std::move(utf8));
  }
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWeightClass)
    f.weight = os2->usWeightClass;
  else if (face->style_flags & FT_STYLE_FLAG_BOLD)
    f.weight = 700;
  f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  f.cjk = FT_Get_Char_Index(face, 0x4E2D) != 0 && FT_Get_Char_Index(face, 0x6587) != 0;  // 中, 文
  if (!f.families.empty()) out.push_back(std::move(f));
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

// How far a face is from the weight and slant asked for; smaller is better.
int Distance(const Installed& f, int weight, bool italic) {
  return std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
}

const Installed* Best(const std::vector<const Installed*>& candidates, int weight, bool italic) {
  const Installed* best = nullptr;
  for (const Installed* f : candidates)
    if (!best || Distance(*f, weight, italic) < Distance(*best, weight, italic)) best = f;
  return best;
}

std::vector<const Installed*> OfFamily(std::string_view lowerFamily) {
  std::vector<const Installed*> out;
  for (const Installed& f : InstalledFaces())
    if (std::find(f.families.begin(), f.families.end(), lowerFamily) != f.families.end()) out.push_back(&f);
  return out;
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
  m.file = f->file;
  m.index = f->index;
  m.family = f->family;
  // Synthetic bold and oblique where the face lacks them, as fontconfig does.
  m.embolden = weight >= 600 && f->weight < 600;
  m.shear = italic && !f->italic ? 0.2 : 0.0;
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
