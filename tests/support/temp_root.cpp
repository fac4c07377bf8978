#include "support/temp_root.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
// Names are UTF-8 on every system (a narrow path is the ANSI code page on Windows).
fs::path Below(const std::string& root, const std::string& relative) {
  return fs::path(root) / fs::path(std::u8string(relative.begin(), relative.end()));
}
}  // namespace

// A new folder of a random name: create_directory tells whether this call made it, so two
// tests (or programs) never share one.
TempRoot::TempRoot() {
  static std::mt19937_64 random{std::random_device{}()};
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path p = base / ("orvane-test-" + std::to_string(random() % 1000000000000ULL));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made in " + base.string());
}

TempRoot::~TempRoot() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempRoot::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = Below(path_, relative);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempRoot::Read(const std::string& relative) const {
  std::ifstream in(Below(path_, relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempRoot::Exists(const std::string& relative) const { return fs::exists(Below(path_, relative)); }
