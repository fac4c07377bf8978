// Files a hostile or unlucky user points the game at: endless devices, FIFOs, folders
// and huge files. The reader must neither block nor grow without bound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "data/config_file.h"
#include "data/line_reader.h"
#include "support/temp_root.h"

namespace {

// A file of `size` bytes that takes no disk space: all zero bytes after `head`.
void WriteSparse(const std::string& path, const std::string& head, off_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

TEST(HostileFiles, WhatIsNotARegularFileIsRefused) {
  TempRoot root;
  std::filesystem::create_directories(root.Path() + "/folder");
  std::filesystem::create_symlink("/dev/zero", root.Path() + "/zero.txt");
  ASSERT_EQ(::mkfifo((root.Path() + "/fifo.txt").c_str(), 0644), 0);
  for (const char* name : {"folder", "zero.txt", "fifo.txt"}) {
    SCOPED_TRACE(name);
    std::string path = root.Path() + "/" + name;
    // A FIFO without a writer blocked the reader for ever; give it a writer if it hangs.
    auto opened = std::async(std::launch::async, [&] { return ConfigFile(path).lines.size(); });
    if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
      int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      ADD_FAILURE() << "the reader blocked";
    }
    EXPECT_EQ(opened.get(), 0u);
    EXPECT_FALSE(LineReader(path).Opened());
    EXPECT_FALSE(cfg::ForEachLine(path, [](const std::string&) {}));
  }
}

TEST(HostileFiles, HugeFilesStopAtTheFirstOverlongLine) {
  TempRoot root;
  // 64 GiB of zero bytes: read whole, this exhausts the memory of any test machine.
  WriteSparse(root.Path() + "/zeros.txt", "", off_t{64} << 30);
  EXPECT_TRUE(ConfigFile(root.Path() + "/zeros.txt").lines.empty());
  WriteSparse(root.Path() + "/tail.txt", "[data]\na=1\r\n" + std::string(600, 'x'), off_t{64} << 30);
  ConfigFile f(root.Path() + "/tail.txt");
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[1], "a=1");
  int count = 0;
  EXPECT_TRUE(cfg::ForEachLine(root.Path() + "/tail.txt", [&](const std::string&) { ++count; }));
  EXPECT_EQ(count, 2);
}

TEST(HostileFiles, LinesAtTheLimitAcrossBufferBoundaries) {
  TempRoot root;
  // Lines of every length near the limit, many buffers' worth, with both line ends and a
  // last line without one: each comes back exactly.
  std::string text = "\xEF\xBB\xBF" "first\n";
  std::vector<std::string> expected{"first"};
  for (int i = 0; i < 2000; ++i) {
    std::string line(static_cast<std::size_t>(500 + i % 12), static_cast<char>('a' + i % 26));
    expected.push_back(line);
    text += line + (i % 3 == 0 ? "\r\n" : "\n");
  }
  text += std::string(511, 'z');
  expected.push_back(std::string(511, 'z'));
  root.Write("edge.txt", text);
  ConfigFile f(root.Path() + "/edge.txt");
  ASSERT_EQ(f.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(f.lines[i], expected[i]) << "line " << i;
  root.Write("long.txt", "a\n" + std::string(511, 'y') + "\r\n" + std::string(512, 'y') + "\r\nb\n");
  LineReader reader(root.Path() + "/long.txt");
  std::string line;
  int count = 0;
  while (reader.Next(line)) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(reader.StoppedAtLongLine());
}

TEST(HostileFiles, LegalFileTooBigToHoldIsRefusedWhole) {
  TempRoot root;
  // Blank lines cost their bookkeeping: a few million of them are refused, not half-kept.
  root.Write("blank.txt", std::string(3u << 20, '\n'));
  EXPECT_TRUE(ConfigFile(root.Path() + "/blank.txt").lines.empty());
  int count = 0;
  EXPECT_TRUE(cfg::ForEachLine(root.Path() + "/blank.txt", [&](const std::string&) { ++count; }));
  EXPECT_EQ(count, 3 << 20);
}

}  // namespace
