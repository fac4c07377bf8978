// GBK text in and out. The game's bytes are read as GB18030, GBK's superset: one byte
// for ASCII, two for GBK's characters, four for the rest of Unicode. Text going out is
// written as GBK. The system supplies the two-byte table and the GBK codes
// (text_sys.h); the structure of the codes, the four-byte ranges, UTF-8 and what becomes
// of broken input are decided here, so every system gives the same bytes.
#include "platform/text.h"

#include <array>
#include <cstdint>

#include "platform/text_sys.h"

namespace platform {
namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

constexpr int kTrails = 0xFF - 0x40;  // 0x40..0xFE, 0x7F unused

// The two-byte table, asked of the system once.
const std::array<char32_t, 126 * kTrails>& PairTable() {
  static const auto table = [] {
    std::array<char32_t, 126 * kTrails> t{};
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) t[(lead - 0x81) * kTrails + (trail - 0x40)] = sys::Gb18030Pair(lead, trail);
    return t;
  }();
  return table;
}

// The four-byte codes of the Basic Multilingual Plane, numbered from 0 (81 30 81 30) in
// code order: runs that map to consecutive characters, {first number, first character,
// length}. Numbers between the runs are no character.
struct Run {
  std::uint16_t first;
  std::uint16_t character;
  std::uint16_t length;
};
constexpr Run kFourByteRuns[] = {
    {0, 0x0080, 36}, {36, 0x00A5, 2}, {38, 0x00A9, 7}, {45, 0x00B2, 5}, {50, 0x00B8, 31}, {81, 0x00D8, 8},
    {89, 0x00E2, 6}, {95, 0x00EB, 1}, {96, 0x00EE, 4}, {100, 0x00F4, 3}, {103, 0x00F8, 1}, {104, 0x00FB, 1},
    {105, 0x00FD, 4}, {109, 0x0102, 17}, {126, 0x0114, 7}, {133, 0x011C, 15}, {148, 0x012C, 24}, {172, 0x0145, 3},
    {175, 0x0149, 4}, {179, 0x014E, 29}, {208, 0x016C, 98}, {306, 0x01CF, 1}, {307, 0x01D1, 1}, {308, 0x01D3, 1},
    {309, 0x01D5, 1}, {310, 0x01D7, 1}, {311, 0x01D9, 1}, {312, 0x01DB, 1}, {313, 0x01DD, 28}, {341, 0x01FA, 87},
    {428, 0x0252, 15}, {443, 0x0262, 101}, {544, 0x02C8, 1}, {545, 0x02CC, 13}, {558, 0x02DA, 183},
    {741, 0x03A2, 1}, {742, 0x03AA, 7}, {749, 0x03C2, 1}, {750, 0x03CA, 55}, {805, 0x0402, 14}, {819, 0x0450, 1},
    {820, 0x0452, 6637}, {7457, 0xE7C7, 1}, {7458, 0x1E40, 464}, {7922, 0x2011, 2}, {7924, 0x2017, 1},
    {7925, 0x201A, 2}, {7927, 0x201E, 7}, {7934, 0x2027, 9}, {7943, 0x2031, 1}, {7944, 0x2034, 1},
    {7945, 0x2036, 5}, {7950, 0x203C, 112}, {8062, 0x20AD, 86}, {8148, 0x2104, 1}, {8149, 0x2106, 3},
    {8152, 0x210A, 12}, {8164, 0x2117, 10}, {8174, 0x2122, 62}, {8236, 0x216C, 4}, {8240, 0x217A, 22},
    {8262, 0x2194, 2}, {8264, 0x219A, 110}, {8374, 0x2209, 6}, {8380, 0x2210, 1}, {8381, 0x2212, 3},
    {8384, 0x2216, 4}, {8388, 0x221B, 2}, {8390, 0x2221, 2}, {8392, 0x2224, 1}, {8393, 0x2226, 1},
    {8394, 0x222C, 2}, {8396, 0x222F, 5}, {8401, 0x2238, 5}, {8406, 0x223E, 10}, {8416, 0x2249, 3},
    {8419, 0x224D, 5}, {8424, 0x2253, 13}, {8437, 0x2262, 2}, {8439, 0x2268, 6}, {8445, 0x2270, 37},
    {8482, 0x2296, 3}, {8485, 0x229A, 11}, {8496, 0x22A6, 25}, {8521, 0x22C0, 82}, {8603, 0x2313, 333},
    {8936, 0x246A, 10}, {8946, 0x249C, 100}, {9046, 0x254C, 4}, {9050, 0x2574, 13}, {9063, 0x2590, 3},
    {9066, 0x2596, 10}, {9076, 0x25A2, 16}, {9092, 0x25B4, 8}, {9100, 0x25BE, 8}, {9108, 0x25C8, 3},
    {9111, 0x25CC, 2}, {9113, 0x25D0, 18}, {9131, 0x25E6, 31}, {9162, 0x2607, 2}, {9164, 0x260A, 54},
    {9218, 0x2641, 1}, {9219, 0x2643, 2110}, {11329, 0x2E82, 2}, {11331, 0x2E85, 3}, {11334, 0x2E89, 2},
    {11336, 0x2E8D, 10}, {11346, 0x2E98, 15}, {11361, 0x2EA8, 2}, {11363, 0x2EAB, 3}, {11366, 0x2EAF, 4},
    {11370, 0x2EB4, 2}, {11372, 0x2EB8, 3}, {11375, 0x2EBC, 14}, {11389, 0x2ECB, 293}, {11682, 0x2FFC, 4},
    {11686, 0x3004, 1}, {11687, 0x3018, 5}, {11692, 0x301F, 2}, {11694, 0x302A, 20}, {11714, 0x303F, 2},
    {11716, 0x3094, 7}, {11723, 0x309F, 2}, {11725, 0x30F7, 5}, {11730, 0x30FF, 6}, {11736, 0x312A, 246},
    {11982, 0x322A, 7}, {11989, 0x3232, 113}, {12102, 0x32A4, 234}, {12336, 0x3390, 12}, {12348, 0x339F, 2},
    {12350, 0x33A2, 34}, {12384, 0x33C5, 9}, {12393, 0x33CF, 2}, {12395, 0x33D3, 2}, {12397, 0x33D6, 113},
    {12510, 0x3448, 43}, {12553, 0x3474, 298}, {12851, 0x359F, 111}, {12962, 0x360F, 11}, {12973, 0x361B, 765},
    {13738, 0x3919, 85}, {13823, 0x396F, 96}, {13919, 0x39D1, 14}, {13933, 0x39E0, 147}, {14080, 0x3A74, 218},
    {14298, 0x3B4F, 287}, {14585, 0x3C6F, 113}, {14698, 0x3CE1, 885}, {15583, 0x4057, 264}, {15847, 0x4160, 471},
    {16318, 0x4338, 116}, {16434, 0x43AD, 4}, {16438, 0x43B2, 43}, {16481, 0x43DE, 248}, {16729, 0x44D7, 373},
    {17102, 0x464D, 20}, {17122, 0x4662, 193}, {17315, 0x4724, 5}, {17320, 0x472A, 82}, {17402, 0x477D, 16},
    {17418, 0x478E, 441}, {17859, 0x4948, 50}, {17909, 0x497B, 2}, {17911, 0x497E, 4}, {17915, 0x4984, 1},
    {17916, 0x4987, 20}, {17936, 0x499C, 3}, {17939, 0x49A0, 22}, {17961, 0x49B8, 703}, {18664, 0x4C78, 39},
    {18703, 0x4CA4, 111}, {18814, 0x4D1A, 148}, {18962, 0x4DAF, 81}, {19043, 0x9FA6, 14}, {19065, 0x9FBC, 14404},
    {33469, 0xE76C, 1}, {33470, 0xE7C8, 1}, {33471, 0xE7E7, 13}, {33484, 0xE815, 1}, {33485, 0xE819, 5},
    {33490, 0xE81F, 7}, {33497, 0xE827, 4}, {33501, 0xE82D, 4}, {33505, 0xE833, 8}, {33513, 0xE83C, 7},
    {33520, 0xE844, 16}, {33536, 0xE856, 14}, {33550, 0xE865, 4295}, {37845, 0xF92D, 76}, {37921, 0xF97A, 27},
    {37948, 0xF996, 81}, {38029, 0xF9E8, 9}, {38038, 0xF9F2, 26}, {38064, 0xFA10, 1}, {38065, 0xFA12, 1},
    {38066, 0xFA15, 3}, {38069, 0xFA19, 6}, {38075, 0xFA22, 1}, {38076, 0xFA25, 2}, {38078, 0xFA2A, 998},
    {39086, 0xFE1A, 22}, {39108, 0xFE32, 1}, {39109, 0xFE45, 4}, {39113, 0xFE53, 1}, {39114, 0xFE58, 1},
    {39115, 0xFE67, 1}, {39116, 0xFE6C, 149}, {39265, 0xFF5F, 129}, {39394, 0xFFE6, 26},
};

// Where the four-byte codes of the supplementary planes start (90 30 81 30 is U+10000).
constexpr std::uint32_t kSupplementaryStart = 189000;

char32_t FourByte(std::uint32_t number) {
  if (number >= kSupplementaryStart) {
    number -= kSupplementaryStart;
    return number < 0x100000 ? char32_t(0x10000 + number) : 0;
  }
  std::size_t lo = 0, hi = std::size(kFourByteRuns);
  while (lo < hi) {  // the last run starting at or before number
    const std::size_t mid = (lo + hi) / 2;
    if (kFourByteRuns[mid].first <= number) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return 0;
  const Run& r = kFourByteRuns[lo - 1];
  return number - r.first < r.length ? char32_t(r.character + (number - r.first)) : 0;
}

bool In(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

// The character at in[i] and the bytes it takes; 0 when no character starts there.
char32_t DecodeGb18030(std::string_view in, std::size_t i, std::size_t& used) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]); };
  const std::size_t left = in.size() - i;
  if (!In(at(0), 0x81, 0xFE) || left < 2) return 0;
  if (In(at(1), 0x30, 0x39)) {
    if (left < 4 || !In(at(2), 0x81, 0xFE) || !In(at(3), 0x30, 0x39)) return 0;
    used = 4;
    return FourByte((((at(0) - 0x81u) * 10 + (at(1) - 0x30u)) * 126 + (at(2) - 0x81u)) * 10 + (at(3) - 0x30u));
  }
  if (!In(at(1), 0x40, 0xFE) || at(1) == 0x7F) return 0;
  used = 2;
  return PairTable()[(at(0) - 0x81) * kTrails + (at(1) - 0x40)];
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
  }
  out += char(0x80 | (c & 0x3F));
}

// The character at in[i] and the bytes it takes; 0 for a byte that starts none
// (overlong forms, surrogates and values past U+10FFFF included).
char32_t DecodeUtf8(std::string_view in, std::size_t i, std::size_t& used) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]); };
  const unsigned char b = at(0);
  std::size_t n = 0;
  char32_t c = 0, least = 0;
  if (In(b, 0xC2, 0xDF)) n = 2, c = b & 0x1F, least = 0x80;
  else if (In(b, 0xE0, 0xEF)) n = 3, c = b & 0x0F, least = 0x800;
  else if (In(b, 0xF0, 0xF4)) n = 4, c = b & 0x07, least = 0x10000;
  else return 0;
  if (in.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (at(k) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  used = n;
  return c;
}

}  // namespace

// A byte that starts no character becomes one '?', and reading goes on at the next byte.
std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char b = static_cast<unsigned char>(gbk[i]);
    std::size_t used = 1;
    if (b < 0x80) {
      out += char(b);
    } else if (char32_t c = DecodeGb18030(gbk, i, used)) {
      AppendUtf8(out, c);
    } else {
      out += '?';
      used = 1;
    }
    i += used;
  }
  return out;
}

// A character GBK lacks becomes one '?'; so does each byte that starts no character.
std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    std::size_t used = 1;
    char code[2];
    int n = 0;
    if (b < 0x80) {
      out += char(b);
    } else if (char32_t c = DecodeUtf8(utf8, i, used); c && (n = sys::GbkCode(c, code)) > 0) {
      out.append(code, std::size_t(n));
    } else {
      out += '?';
    }
    i += used;
  }
  return out;
}

}  // namespace platform
