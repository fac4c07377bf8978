// CRC-32 as zlib, PNG and our replay files compute it (polynomial 0xEDB88320).
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace platform
