// Writes a zip archive of stored (uncompressed) entries: the smallest archive a game
// root can be, made without any tool.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/crc32.h"

namespace zip_writer {

using Entry = std::pair<std::string, std::string>;  // name ('/' between folders), bytes

// Little-endian, as zip fields are; only the low 16 bits of v are written.
inline void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Each entry's local header and bytes go to out while its central directory record builds up in
// central. The directory is appended after the last entry, then the end record that points at it.
// Every size, offset and count is written into a 16- or 32-bit field.
inline std::string Zip(const std::vector<Entry>& entries) {
  std::string out, central;
  for (const auto& [name, bytes] : entries) {
    // Offset of this entry's local header, repeated in its central record so readers can find it.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = platform::Crc32(bytes);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // Local header: version 1.0, no flags, stored, no time.
    Put32(out, 0x04034B50);
    // Version needed, flags, method 0 (stored), time, then the date field.
    Put16(out, 10), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x21);
    // Stored entries have equal compressed and uncompressed sizes.
    Put32(out, crc), Put32(out, size), Put32(out, size);
    Put16(out, static_cast<unsigned>(name.size())), Put16(out, 0);
    out += name;
    out += bytes;
    Put32(central, 0x02014B50);
    // Version made by and needed, flags, method, time and date, matching the local header.
    Put16(central, 10), Put16(central, 10), Put16(central, 0), Put16(central, 0), Put16(central, 0),
        Put16(central, 0x21);
    Put32(central, crc), Put32(central, size), Put32(central, size);
    Put16(central, static_cast<unsigned>(name.size()));
    // Extra field and comment lengths, disk number and internal attributes, all zero.
    Put16(central, 0), Put16(central, 0), Put16(central, 0), Put16(central, 0);
    Put32(central, 0), Put32(central, offset);
    central += name;
  }
  const auto centralAt = static_cast<std::uint32_t>(out.size());
  out += central;
  // End record: disk numbers 0, the entry count for this disk and in total, then the directory's
  // size and offset.
  Put32(out, 0x06054B50);
  Put16(out, 0), Put16(out, 0);
  Put16(out, static_cast<unsigned>(entries.size())), Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size())), Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

}  // namespace zip_writer
