// GBK and GB18030 codes through iconv, one character at a time.
#include <iconv.h>

#include <cstddef>

#include "platform/text_sys.h"

namespace platform::sys {
namespace {

// Owns one iconv descriptor; cd stays iconv_t(-1) when iconv_open fails, and Convert then always
// returns 0.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
  // One whole character from in to out: the bytes written, 0 when it does not convert.
  std::size_t Convert(const char* in, std::size_t inSize, char* out, std::size_t outSize) const {
    if (cd == iconv_t(-1)) return 0;
    char* ip = const_cast<char*>(in);
    char* op = out;
    std::size_t il = inSize, ol = outSize;
    // Null input resets the descriptor's shift state, so an earlier failed character cannot affect
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Input left over (il != 0) means the bytes were not one whole character, so this counts as
    // failure.
    if (iconv(cd, &ip, &il, &op, &ol) == std::size_t(-1) || il != 0) return 0;
    return outSize - ol;
  }
};

}  // namespace

char32_t Gb18030Pair(unsigned char lead, unsigned char trail) {
  static const Converter conv("UTF-32LE", "GB18030");
  const char in[2] = {char(lead), char(trail)};
  unsigned char out[8] = {};
  // Exactly four output bytes is one UTF-32 unit; any other count is no character.
  if (conv.Convert(in, 2, reinterpret_cast<char*>(out), sizeof out) != 4) return 0;
  return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

int GbkCode(char32_t c, char out[2]) {
  // Each thread gets its own descriptor because iconv keeps state in it, which lets GbkCode be
  // called from any thread.
  thread_local const Converter conv("GBK", "UTF-32LE");
  const unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
  char buf[8] = {};
  const std::size_t n = conv.Convert(reinterpret_cast<const char*>(in), 4, buf, sizeof buf);
  if (n == 0 || n > 2) return 0;
  out[0] = buf[0];
  out[1] = buf[1];
  return int(n);
}

char16_t GbkPair(unsigned char lead, unsigned char trail) {
  static const Converter conv("UTF-16LE", "GBK");
  const char in[2] = {char(lead), char(trail)};
  unsigned char out[4] = {};
  // Any result other than two bytes, such as a surrogate pair, counts as no character.
  if (conv.Convert(in, 2, reinterpret_cast<char*>(out), sizeof out) != 2) return 0;
  return char16_t(out[0] | (out[1] << 8));
}

}  // namespace platform::sys
