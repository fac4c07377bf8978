// GBK through the Win32 code-page functions (code page 936).
#include <windows.h>

#include "platform/text_sys.h"
#include "platform/wide_win32.h"

namespace platform::sys {
namespace {

constexpr UINT kGbk = 936;

// One character of GBK text at in[i] to UTF-16: the bytes it took, 0 when it is none.
int DecodeOne(std::string_view in, std::size_t i, std::wstring& out) {
  const unsigned char b = static_cast<unsigned char>(in[i]);
  if (b < 0x80) {
    out.push_back(wchar_t(b));
    return 1;
  }
  if (i + 1 >= in.size()) return 0;
  wchar_t w[2];
  int n = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, in.data() + i, 2, w, 2);
  if (n != 1) return 0;
  out.push_back(w[0]);
  return 2;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  // Character by character, so that a byte that starts no character becomes one '?' and
  // the rest still converts.
  std::wstring wide;
  wide.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size();) {
    int used = DecodeOne(gbk, i, wide);
    if (used == 0) {
      wide.push_back(L'?');
      used = 1;
    }
    i += std::size_t(used);
  }
  return Narrow(wide);
}

std::string Utf8ToGbk(std::string_view utf8) {
  const std::wstring utf16 = Widen(utf8);
  if (utf16.empty()) return {};
  // GBK has no character beyond the first 65536: such a character (a surrogate pair in
  // UTF-16) becomes one '?', as iconv makes it, not one per half.
  std::wstring wide;
  wide.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const bool pair = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                      utf16[i + 1] <= 0xDFFF;
    wide.push_back(pair ? L'?' : utf16[i]);
    i += pair ? 1 : 0;
  }
  int n = WideCharToMultiByte(kGbk, 0, wide.data(), int(wide.size()), nullptr, 0, "?", nullptr);
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(kGbk, 0, wide.data(), int(wide.size()), out.data(), n, "?", nullptr);
  return out;
}

char16_t GbkPair(unsigned char lead, unsigned char trail) {
  const char in[2] = {char(lead), char(trail)};
  wchar_t w[2];
  return MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, in, 2, w, 2) == 1 ? char16_t(w[0]) : 0;
}

}  // namespace platform::sys
