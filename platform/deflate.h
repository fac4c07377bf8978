// Raw DEFLATE compression (RFC 1951), the form gzip and zip members hold.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// bytes compressed; empty when bytes is empty or too large (2 GiB and more).
std::string Deflate(std::string_view bytes);

}  // namespace platform
