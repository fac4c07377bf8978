// Name keys of the expression engine's tables: ASCII letters fold to lower case.
#pragma once
#include <string>
#include <string_view>

namespace expr {

inline std::string LowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace expr
