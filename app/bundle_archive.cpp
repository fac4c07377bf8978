/*
 * Builds a tar.gz or a zip archive in memory from AddFolder and AddFile calls, sealed by Finish.
 * For tar, each entry appends a 512-byte ustar header and block-padded data to body_, and Finish
 * adds the end blocks and gzips the stream. For zip, each entry appends a local header and its
 * data and keeps a ZipEntry, from which Finish writes the central directory and end record. Finish
 * moves body_ out, so every entry must come before it.
 */
#include "app/bundle_archive.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/crc32.h"
#include "platform/deflate.h"

namespace {

constexpr std::uint32_t kFolderMode = 040755, kProgramMode = 0100755, kFileMode = 0100644;

// Little-endian: Put16 of 0x1234 appends 0x34 then 0x12, and Put32 writes the low half first.
void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A tar header's number field: octal digits, zero padded, ending with NUL.
void Octal(char* field, std::size_t width, std::uint64_t v) {
  field[width - 1] = '\0';
  // Digits fill from the right, three bits each. Width 8 with 0644 gives "0000644" and a NUL.
  for (std::size_t i = width - 1; i-- > 0; v >>= 3) field[i] = static_cast<char>('0' + (v & 7));
}

// One pax extended-header record, "LEN key=value\n", LEN counting its own digits.
std::string PaxRecord(std::string_view key, std::string_view value) {
  std::size_t body = key.size() + value.size() + 3;  // ' ', '=', '\n'
  // The length counts its own digits, so it is searched upward. For "path" and a 100-byte name the
  // body is 107: 108 gives 3+107=110, and the search stops at 110.
  std::size_t len = body + 1;
  while (std::to_string(len).size() + body != len) ++len;
  return std::to_string(len) + " " + std::string(key) + "=" + std::string(value) + "\n";
}

// MS-DOS date and time (local to nobody: the UTC clock), as zip headers hold them.
void DosTime(std::int64_t t, std::uint16_t& time, std::uint16_t& date) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm* tm = std::gmtime(&tt);
  // DOS dates start in 1980, and gmtime can fail, so earlier or unconvertible times become
  // 1980-01-01 00:00.
  if (!tm || tm->tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;  // 1980-01-01
    return;
  }
  // Seconds are stored halved and years count from 1980. For 2000-01-01 the date is
  // (20<<9)|(1<<5)|1 = 10273.
  time = static_cast<std::uint16_t>((tm->tm_hour << 11) | (tm->tm_min << 5) | (tm->tm_sec / 2));
  date = static_cast<std::uint16_t>(((tm->tm_year - 80) << 9) | ((tm->tm_mon + 1) << 5) | tm->tm_mday);
}

std::string Gzip(std::string_view data, std::int64_t time) {
  std::string out = "\x1f\x8b\x08";  // magic, DEFLATE
  out += '\0';                       // no flags
  Put32(out, static_cast<std::uint32_t>(time));
  out += '\0';    // no extra flags
  out += '\xff';  // unknown system
  std::string packed = platform::Deflate(data);
  // An empty Deflate result is replaced so the member still holds a complete stream.
  if (packed.empty()) packed.assign("\x03\x00", 2);  // one empty fixed-code block
  out += packed;
  Put32(out, platform::Crc32(data));
  Put32(out, static_cast<std::uint32_t>(data.size()));
  return out;
}

}  // namespace

void BundleArchive::AddFolder(std::string_view name) {
  std::string folder = std::string(name) + "/";
  if (format_ == Format::TarGz) TarEntry(folder, '5', kFolderMode, {});
  else ZipMember(folder, kFolderMode, {});
}

void BundleArchive::AddFile(std::string_view name, std::string_view data, bool executable) {
  std::uint32_t mode = executable ? kProgramMode : kFileMode;
  if (format_ == Format::TarGz) TarEntry(name, '0', mode, data);
  else ZipMember(name, mode, data);
}

void BundleArchive::TarEntry(std::string_view name, char type, std::uint32_t mode, std::string_view data) {
  // Names longer than the header's field go in a pax header before it.
  if (name.size() > 99) TarEntry("././@PaxHeader", 'x', kFileMode, PaxRecord("path", name));
  char h[512] = {};
  std::memcpy(h, name.data(), std::min<std::size_t>(name.size(), 99));
  Octal(h + 100, 8, mode & 07777);
  Octal(h + 108, 8, 0);
  Octal(h + 116, 8, 0);
  Octal(h + 124, 12, data.size());
  Octal(h + 136, 12, static_cast<std::uint64_t>(time_ < 0 ? 0 : time_));
  h[156] = type;
  std::memcpy(h + 257, "ustar", 6);
  std::memcpy(h + 263, "00", 2);
  // The checksum is summed with its own field read as eight spaces.
  std::memset(h + 148, ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  Octal(h + 148, 7, sum);  // six digits, NUL, and the space left from above
  body_.append(h, sizeof h);
  body_.append(data);
  // Pads data to whole blocks: 700 bytes get 324 zeros, and 512 bytes get none.
  body_.append((512 - data.size() % 512) % 512, '\0');
}

void BundleArchive::ZipMember(std::string_view name, std::uint32_t mode, std::string_view data) {
  // The limits are tested before anything is appended. An entry past them is dropped, and only
  // tooLarge_ records it for Finish.
  if (zipEntries_.size() >= 0xFFFF || data.size() >= 0xFFFFFFFFu || body_.size() >= 0xFFFFFFFFu) {
    tooLarge_ = true;
    return;
  }
  ZipEntry e;
  e.name = name;
  e.crc = platform::Crc32(data);
  e.size = static_cast<std::uint32_t>(data.size());
  e.offset = static_cast<std::uint32_t>(body_.size());
  e.mode = mode;
  std::string packed = data.empty() ? std::string() : platform::Deflate(data);
  // The data is deflated only when that makes it smaller. For example, 10 bytes that deflate to 12
  // are stored as is (method 0), as empty data is.
  const bool deflated = !packed.empty() && packed.size() < data.size();
  e.method = deflated ? 8 : 0;
  std::string_view stored = deflated ? std::string_view(packed) : data;
  e.packedSize = static_cast<std::uint32_t>(stored.size());
  std::uint16_t time, date;
  DosTime(time_, time, date);
  Put32(body_, 0x04034b50);
  Put16(body_, 20);      // version needed: 2.0
  Put16(body_, 0x0800);  // names are UTF-8
  Put16(body_, e.method);
  Put16(body_, time);
  Put16(body_, date);
  Put32(body_, e.crc);
  Put32(body_, e.packedSize);
  Put32(body_, e.size);
  Put16(body_, static_cast<std::uint32_t>(e.name.size()));
  Put16(body_, 0);
  body_ += e.name;
  body_.append(stored);
  zipEntries_.push_back(std::move(e));
}

bool BundleArchive::Finish(std::string& out, std::string& error) {
  if (format_ == Format::TarGz) {
    body_.append(1024, '\0');  // two empty blocks end the archive
    out = Gzip(body_, time_);
    return true;
  }
  std::uint16_t time, date;
  DosTime(time_, time, date);
  std::string dir;
  for (const ZipEntry& e : zipEntries_) {
    Put32(dir, 0x02014b50);
    Put16(dir, (3 << 8) | 20);  // made on Unix (so the mode below counts), zip 2.0
    Put16(dir, 20);
    Put16(dir, 0x0800);
    Put16(dir, e.method);
    Put16(dir, time);
    Put16(dir, date);
    Put32(dir, e.crc);
    Put32(dir, e.packedSize);
    Put32(dir, e.size);
    Put16(dir, static_cast<std::uint32_t>(e.name.size()));
    Put16(dir, 0);  // extra
    Put16(dir, 0);  // comment
    Put16(dir, 0);  // disk
    Put16(dir, 0);  // internal attributes
    Put32(dir, (e.mode << 16) | ((e.mode & 040000) ? 0x10 : 0));  // and the MS-DOS folder bit
    Put32(dir, e.offset);
    dir += e.name;
  }
  // The directory is built first so that its size counts against the 32-bit offset limit.
  if (tooLarge_ || body_.size() + dir.size() >= 0xFFFFFFFFu) {
    error = "the zip would pass 65535 entries or 4 GiB";
    return false;
  }
  out = std::move(body_);
  const auto dirOffset = static_cast<std::uint32_t>(out.size());
  out += dir;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(zipEntries_.size()));
  Put16(out, static_cast<std::uint32_t>(zipEntries_.size()));
  Put32(out, static_cast<std::uint32_t>(dir.size()));
  Put32(out, dirOffset);
  Put16(out, 0);
  return true;
}
