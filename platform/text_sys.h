// The system's code-page converters behind text.h and the font layer's GBK table:
// iconv on Linux (text_iconv.cpp), the Win32 code-page functions on Windows
// (text_win32.cpp). Only the platform layer includes this header.
#pragma once
#include <string>
#include <string_view>

namespace platform::sys {

// Whole strings, with the rules of text.h ('?' for what does not convert).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// The UTF-16 unit of one two-byte GBK character; 0 when the pair is no character.
char16_t GbkPair(unsigned char lead, unsigned char trail);

}  // namespace platform::sys
