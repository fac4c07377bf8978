// UTF-8, the tool's text everywhere, and the UTF-16 of the Win32 wide-character API.
#pragma once
#include <string>
#include <string_view>

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// The system's text for a Win32 error code, in UTF-8.
std::string SystemErrorText(unsigned long code);
// Windows takes '/' and '\' between folders; the tool's own paths use '/' alone.
std::string ForwardSlashes(std::string path);
