// The two archive formats bundles ship in: a gzip-compressed POSIX tar for Linux (it
// keeps the programs' executable bit) and a zip for Windows. Entries are named with '/'
// in UTF-8; the whole archive is built in memory and written by the caller.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BundleArchive {
 public:
  enum class Format { TarGz, Zip };
  // time: the modification time every entry carries (seconds since 1970, UTC).
  BundleArchive(Format format, std::int64_t time) : format_(format), time_(time) {}

  void AddFolder(std::string_view name);
  void AddFile(std::string_view name, std::string_view data, bool executable);
  // The finished archive; false with a reason when it passes the format's limits (a zip
  // without its 64-bit extension holds 65535 entries and 4 GiB).
  bool Finish(std::string& out, std::string& error);

 private:
  struct ZipEntry {
    std::string name;
    std::uint32_t crc = 0, packedSize = 0, size = 0, offset = 0, mode = 0;
    std::uint16_t method = 0;
  };
  void TarEntry(std::string_view name, char type, std::uint32_t mode, std::string_view data);
  void ZipMember(std::string_view name, std::uint32_t mode, std::string_view data);

  Format format_;
  std::int64_t time_;
  std::string body_;  // the tar stream before compression, or the zip's members
  std::vector<ZipEntry> zipEntries_;
  bool tooLarge_ = false;
};
