#include "platform/text.h"

#include "platform/text_sys.h"

namespace platform {
namespace {
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}
}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return IsAscii(gbk) ? std::string(gbk) : sys::GbkToUtf8(gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return IsAscii(utf8) ? std::string(utf8) : sys::Utf8ToGbk(utf8); }

}  // namespace platform
