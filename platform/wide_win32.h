// UTF-8 and the UTF-16 strings of the Win32 wide-character API (Windows side only).
#pragma once
#include <string>
#include <string_view>

namespace platform::sys {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace platform::sys
