#include "app/package_game.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/bundle_archive.h"
#include "data/game_info.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// What a bundle of one system holds beside the game. The engine, the README and the
// licences are needed; the tools are packed when the installation has them.
struct SystemFiles {
  const char* system;
  const char* title;  // for messages
  BundleArchive::Format format;
  const char* engine;
  std::vector<const char*> tools;
  bool libFolder;  // Linux: the libraries in lib/, found through the programs' $ORIGIN
};

const SystemFiles kSystems[] = {
    {"linux-x86_64", "Linux", BundleArchive::Format::TarGz, "orvane",
     {"orvane-monitor", "orvane-settings", "orvane-mesh"}, true},
    {"windows-x86_64", "Windows", BundleArchive::Format::Zip, "orvane.exe",
     {"orvane-monitor.exe", "orvane-settings.exe"}, false},
};

fs::path FromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string ToUtf8(const fs::path& p) {
  std::u8string u = p.generic_u8string();
  return std::string(u.begin(), u.end());
}

bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The entries of a folder in name order, so a bundle's bytes do not depend on the
// order the file system lists them in.
std::vector<fs::directory_entry> SortedEntries(const fs::path& dir) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return entries;
}

struct Packer {
  BundleArchive archive;
  std::string error;  // the first file that could not be read
  std::vector<fs::path> skip;  // the output folder and the bundles, should they lie in the game

  bool AddFile(const fs::path& from, const std::string& name, bool executable) {
    std::string data;
    if (!ReadFile(from, data)) {
      if (error.empty()) error = "cannot read " + ToUtf8(from);
      return false;
    }
    archive.AddFile(name, data, executable);
    return true;
  }
  // A folder and everything below it; names beginning with '.' (a version control
  // folder, an editor's files) stay out of the bundle. A link back to a folder being
  // packed is left out too: it would never end.
  void AddTree(const fs::path& from, const std::string& name, bool executable) {
    std::error_code ec;
    fs::path real = fs::canonical(from, ec);
    if (std::find(open.begin(), open.end(), real) != open.end()) {
      std::fprintf(stderr, "orvane: --package-game: %s links back to a folder above it; left out\n",
                   ToUtf8(from).c_str());
      return;
    }
    open.push_back(real);
    archive.AddFolder(name);
    for (const auto& e : SortedEntries(from)) {
      std::string leaf = ToUtf8(e.path().filename());
      auto same = [&](const fs::path& p) { return fs::equivalent(e.path(), p, ec); };
      if (leaf.empty() || leaf[0] == '.' || std::any_of(skip.begin(), skip.end(), same)) continue;
      if (e.is_directory(ec)) AddTree(e.path(), name + "/" + leaf, executable);
      else if (e.is_regular_file(ec)) AddFile(e.path(), name + "/" + leaf, executable);
    }
    open.pop_back();
  }
  std::vector<fs::path> open;  // the folders AddTree is in, outermost first
};

// The files of a system's installation that are missing, as a list for a message.
std::string Missing(const SystemFiles& s, const fs::path& dir) {
  std::string missing;
  std::error_code ec;
  auto need = [&](const fs::path& p, bool folder) {
    if (folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec)) return;
    missing += (missing.empty() ? "" : ", ") + ToUtf8(p.filename()) + (folder ? "/" : "");
  };
  need(dir / s.engine, false);
  need(dir / "README.txt", false);
  need(dir / "licenses", true);
  if (s.libFolder) need(dir / "lib", true);
  return missing;
}

bool WriteBundle(const SystemFiles& s, const fs::path& from, const fs::path& game, bool gameIsArchive,
                 const std::string& name, const std::vector<fs::path>& outputs, const fs::path& file) {
  Packer p{BundleArchive(s.format, static_cast<std::int64_t>(std::time(nullptr))), {}, {}, {}};
  std::error_code ec;
  p.skip = outputs;
  p.archive.AddFolder(name);
  p.AddFile(from / s.engine, name + "/" + s.engine, true);
  for (const char* tool : s.tools)
    if (fs::is_regular_file(from / tool, ec)) p.AddFile(from / tool, name + "/" + tool, true);
  // DLLs beside the Windows programs are the ones they import beyond Windows' own.
  if (!s.libFolder)
    for (const auto& e : SortedEntries(from)) {
      std::string leaf = ToUtf8(e.path().filename());
      if (e.is_regular_file(ec) && leaf.size() > 4 && platform::WildcardMatch("*.dll", leaf))
        p.AddFile(e.path(), name + "/" + leaf, false);
    }
  if (s.libFolder) p.AddTree(from / "lib", name + "/lib", true);
  p.AddTree(from / "licenses", name + "/licenses", false);
  p.AddFile(from / "README.txt", name + "/README.txt", false);
  if (gameIsArchive) p.AddFile(game, name + "/game.zip", false);
  else p.AddTree(game, name + "/game", false);
  std::string bytes;
  if (p.error.empty()) p.archive.Finish(bytes, p.error);
  if (!p.error.empty()) {
    std::fprintf(stderr, "orvane: --package-game: no %s bundle: %s\n", s.title, p.error.c_str());
    return false;
  }
  if (!platform::WriteFileAtomic(platform::Utf8ToGbk(ToUtf8(file)), bytes)) {
    std::fprintf(stderr, "orvane: --package-game: cannot write %s\n", ToUtf8(file).c_str());
    return false;
  }
  std::printf("orvane: wrote %s (%zu bytes)\n", ToUtf8(file).c_str(), bytes.size());
  return true;
}

}  // namespace

int PackageGame(const std::string& rootArg, const std::string& outArg) {
  std::error_code ec;
  const fs::path root = fs::absolute(FromUtf8(rootArg), ec);
  const fs::path outDir = fs::absolute(FromUtf8(outArg), ec);
  const std::string rootGbk = platform::Utf8ToGbk(ToUtf8(root));
  const bool gameIsArchive = fs::is_regular_file(root, ec);
  if (gameIsArchive ? !platform::WildcardMatch("*.zip", ToUtf8(root.filename()))
                    : !platform::FileExists(rootGbk + "\\Global")) {
    std::fprintf(stderr, "orvane: --package-game: '%s' is not a game root: %s\n", rootArg.c_str(),
                 fs::exists(root, ec) ? "it is neither a folder holding Global nor a .zip"
                                      : "there is no such folder");
    return 2;
  }
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir, ec)) {
    std::fprintf(stderr, "orvane: --package-game: cannot make the folder '%s'\n", outArg.c_str());
    return 2;
  }
  const std::string name = platform::GbkToUtf8(game_info::FolderName(rootGbk));
  if (!gameIsArchive && game_info::DeclaredName(rootGbk).empty())
    std::printf("orvane: %s has no Game.txt with a Name: the game is called '%s' after its folder\n",
                rootArg.c_str(), name.c_str());
  const fs::path here = FromUtf8(platform::GbkToUtf8(platform::ExecutableDirectory()));
  auto bundleFile = [&](const SystemFiles& s) {
    return outDir / FromUtf8(name + "-" + s.system + (s.format == BundleArchive::Format::Zip ? ".zip" : ".tar.gz"));
  };
  std::vector<fs::path> outputs{outDir};
  for (const SystemFiles& s : kSystems) outputs.push_back(bundleFile(s));
  int code = 0;
  for (const SystemFiles& s : kSystems) {
    const bool own = std::string(s.system) == platform::BuildSystemName();
    const fs::path from = own ? here : here / "ship" / s.system;
    if (std::string missing = Missing(s, from); !missing.empty()) {
      if (own)
        std::fprintf(stderr,
                     "orvane: --package-game: no %s bundle: this orvane does not run from an Orvane bundle (%s "
                     "lacks %s); run the orvane of an unpacked bundle (./build.sh package makes them in dist/)\n",
                     s.title, ToUtf8(from).c_str(), missing.c_str());
      else
        std::fprintf(stderr,
                     "orvane: --package-game: no %s bundle: %s lacks %s; put the %s programs there (the contents "
                     "of the folder in orvane-VERSION-%s%s, or ./build.sh package in a source tree)\n",
                     s.title, ToUtf8(from).c_str(), missing.c_str(), s.title, s.system,
                     s.format == BundleArchive::Format::Zip ? ".zip" : ".tar.gz");
      code = 1;
      continue;
    }
    if (!WriteBundle(s, from, root, gameIsArchive, name, outputs, bundleFile(s))) code = 1;
  }
  return code;
}
