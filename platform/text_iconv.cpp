// GBK through iconv.
#include <iconv.h>

#include "platform/text_sys.h"

namespace platform::sys {
namespace {

// A converter per call, so no shift state leaks between strings.
std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 4 + 4);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (dstLeft < 4) {  // grow and continue where we stopped
      size_t used = out.size() - dstLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    // Invalid or truncated input: emit '?' and skip one byte.
    *dst++ = '?';
    --dstLeft;
    ++src;
    --srcLeft;
  }
  out.resize(out.size() - dstLeft);
  iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GB18030", gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK//TRANSLIT", "UTF-8", utf8); }

char16_t GbkPair(unsigned char lead, unsigned char trail) {
  struct Converter {
    iconv_t cd = iconv_open("UTF-16LE", "GBK");
    ~Converter() {
      if (cd != iconv_t(-1)) iconv_close(cd);
    }
  };
  static const Converter conv;
  if (conv.cd == iconv_t(-1)) return 0;
  char in[2] = {char(lead), char(trail)};
  unsigned char out[4] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 2, ol = sizeof out;
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(conv.cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || ol != 2) return 0;
  return char16_t(out[0] | (out[1] << 8));
}

}  // namespace platform::sys
