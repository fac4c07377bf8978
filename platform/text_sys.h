// The system's code-page tables behind text.cpp and the font layer's GBK table: iconv on
// Linux (text_iconv.cpp), the Win32 code-page functions on Windows (text_win32.cpp).
// Only the platform layer includes this header.
#pragma once

namespace platform::sys {

// The character of the two-byte code lead, trail (lead 0x81-0xFE, trail 0x40-0xFE but
// 0x7F) as GB18030 reads it; 0 when it is none.
char32_t Gb18030Pair(unsigned char lead, unsigned char trail);
// The GBK code of a character from U+0080 up: its length, 1 or 2, with the bytes in
// out; 0 when GBK lacks the character. Safe on any thread.
int GbkCode(char32_t c, char out[2]);
// The UTF-16 unit of one two-byte GBK character; 0 when the pair is no character.
char16_t GbkPair(unsigned char lead, unsigned char trail);

}  // namespace platform::sys
