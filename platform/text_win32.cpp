// GBK and GB18030 codes through the Win32 code-page functions (code page 936, GBK with
// Windows's own table), one character at a time.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/text_sys.h"
#include "platform/wide_win32.h"

namespace platform::sys {
namespace {

constexpr UINT kGbk = 936;

// Where GB18030 reads a two-byte code otherwise than code page 936: characters that
// GBK kept in the private use area, and the euro sign, which code page 936 has as the
// single byte 0x80 (not a character in GB18030).
struct Pair {
  std::uint16_t code;
  char32_t character;
};
constexpr Pair kGb18030Pairs[] = {
    {0xA2E3, 0x20AC}, {0xA6D9, 0xFE10}, {0xA6DA, 0xFE12}, {0xA6DB, 0xFE11}, {0xA6DC, 0xFE13}, {0xA6DD, 0xFE14},
    {0xA6DE, 0xFE15}, {0xA6DF, 0xFE16}, {0xA6EC, 0xFE17}, {0xA6ED, 0xFE18}, {0xA6F3, 0xFE19}, {0xA8BC, 0x1E3F},
    {0xA8BF, 0x1F9}, {0xA989, 0x303E}, {0xA98A, 0x2FF0}, {0xA98B, 0x2FF1}, {0xA98C, 0x2FF2}, {0xA98D, 0x2FF3},
    {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5}, {0xA990, 0x2FF6}, {0xA991, 0x2FF7}, {0xA992, 0x2FF8}, {0xA993, 0x2FF9},
    {0xA994, 0x2FFA}, {0xA995, 0x2FFB}, {0xFE50, 0x2E81}, {0xFE51, 0x20087}, {0xFE52, 0x20089}, {0xFE53, 0x200CC},
    {0xFE54, 0x2E84}, {0xFE55, 0x3473}, {0xFE56, 0x3447}, {0xFE57, 0x2E88}, {0xFE58, 0x2E8B}, {0xFE59, 0x9FB4},
    {0xFE5A, 0x359E}, {0xFE5B, 0x361A}, {0xFE5C, 0x360E}, {0xFE5D, 0x2E8C}, {0xFE5E, 0x2E97}, {0xFE5F, 0x396E},
    {0xFE60, 0x3918}, {0xFE61, 0x9FB5}, {0xFE62, 0x39CF}, {0xFE63, 0x39DF}, {0xFE64, 0x3A73}, {0xFE65, 0x39D0},
    {0xFE66, 0x9FB6}, {0xFE67, 0x9FB7}, {0xFE68, 0x3B4E}, {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0}, {0xFE6B, 0x2EA7},
    {0xFE6C, 0x215D7}, {0xFE6D, 0x9FB8}, {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE},
    {0xFE72, 0x4337}, {0xFE73, 0x2EB3}, {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE76, 0x2298F}, {0xFE77, 0x43B1},
    {0xFE78, 0x43AC}, {0xFE79, 0x2EBB}, {0xFE7A, 0x43DD}, {0xFE7B, 0x44D6}, {0xFE7C, 0x4661}, {0xFE7D, 0x464C},
    {0xFE7E, 0x9FB9}, {0xFE80, 0x4723}, {0xFE81, 0x4729}, {0xFE82, 0x477C}, {0xFE83, 0x478D}, {0xFE84, 0x2ECA},
    {0xFE85, 0x4947}, {0xFE86, 0x497A}, {0xFE87, 0x497D}, {0xFE88, 0x4982}, {0xFE89, 0x4983}, {0xFE8A, 0x4985},
    {0xFE8B, 0x4986}, {0xFE8C, 0x499F}, {0xFE8D, 0x499B}, {0xFE8E, 0x49B7}, {0xFE8F, 0x49B6}, {0xFE90, 0x9FBA},
    {0xFE91, 0x241FE}, {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0}, {0xFE95, 0x4CA1}, {0xFE96, 0x4C77},
    {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14}, {0xFE9A, 0x4D15}, {0xFE9B, 0x4D16}, {0xFE9C, 0x4D17},
    {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19}, {0xFE9F, 0x4DAE}, {0xFEA0, 0x9FBB},
};

bool PrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

char16_t Cp936Pair(unsigned char lead, unsigned char trail) {
  const char in[2] = {char(lead), char(trail)};
  wchar_t w[2];
  return MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, in, 2, w, 2) == 1 ? char16_t(w[0]) : 0;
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

char32_t Gb18030Pair(unsigned char lead, unsigned char trail) {
  const std::uint16_t code = std::uint16_t(lead << 8 | trail);
  const Pair* p = std::lower_bound(std::begin(kGb18030Pairs), std::end(kGb18030Pairs), code,
                                   [](const Pair& a, std::uint16_t b) { return a.code < b; });
  if (p != std::end(kGb18030Pairs) && p->code == code) return p->character;
  return Cp936Pair(lead, trail);
}

// Code page 936 gives GBK's user-defined areas to the private use characters; GBK as
// text has no such characters, and no best-fit stand-ins either.
int GbkCode(char32_t c, char out[2]) {
  if (c > 0xFFFF || PrivateUse(c)) return 0;
  const wchar_t w = wchar_t(c);
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &w, 1, out, 2, nullptr, &defaulted);
  return defaulted || n <= 0 ? 0 : n;
}

// GBK's user-defined areas are no characters here either.
char16_t GbkPair(unsigned char lead, unsigned char trail) {
  const char16_t c = Cp936Pair(lead, trail);
  return PrivateUse(c) ? 0 : c;
}

}  // namespace platform::sys
