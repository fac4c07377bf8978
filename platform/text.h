// Text encodings at the edges of the engine.
// Inside the engine every string is bytes in the game's code page (GBK). Only the
// platform layer converts: to UTF-8 for file names, terminals, dialogs and fonts.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// GBK (code page 936) bytes to UTF-8. Bytes that do not convert are replaced by '?'.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK. Characters GBK lacks become '?'.
std::string Utf8ToGbk(std::string_view utf8);
// True when b starts a two-byte GBK character.
inline bool IsGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace platform
