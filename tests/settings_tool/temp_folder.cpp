/*
 * Creates a uniquely named folder under the system temp directory when constructed and deletes it
 * with all its contents when destroyed. Every other method builds its path through At, so files
 * are read and written only inside that folder.
 */
#include "temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "orvane-settings-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder. If it fails, path_ stays
  // empty and the destructor removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps remove_all from throwing inside a destructor.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void TempFolder::MakeFolder(const std::string& relative) const { fs::create_directories(At(relative)); }

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = At(relative);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& relative) const {
  std::ifstream in(At(relative), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::Exists(const std::string& relative) const {
  std::error_code ec;
  // symlink_status makes a dangling link still count as existing.
  return fs::exists(fs::symlink_status(At(relative), ec));
}

std::vector<std::string> TempFolder::Entries(const std::string& relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error_code, a missing folder gives an empty list instead of throwing.
  for (const auto& e : fs::directory_iterator(At(relative), ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
