// orvane --check: every script of a game root compiled, every finding as one line.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "platform/dialog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "script/check_hints.h"
#include "script/compiler.h"
#include "script/host.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "shell/saves.h"

namespace script_host {
namespace {

namespace fs = std::filesystem;

// 文件读取失败 (file could not be read)
constexpr const char kReadFailed[] = "\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC";

// Compared without letter case, so "Main.SCRIPT" counts; a name with no extension never matches.
bool IsScriptFile(const fs::path& p) { return ascii::EqualNoCase(p.extension().string(), ".script"); }

// The platform layer takes GBK paths, while fs::path text is handled here as UTF-8.
std::string Gbk(const fs::path& p) { return platform::Utf8ToGbk(p.string()); }

// Why a file cannot be read, or empty when it can.
std::string Unreadable(const fs::path& p) {
  // Paths inside an archive are invisible to std::filesystem, so the platform's own checks run
  // instead, in the order existence, folder, then a full read whose bytes are discarded.
  if (platform::InArchive(Gbk(p))) {  // a zipped game root
    std::string bytes;
    if (!platform::FileExists(Gbk(p))) return "it does not exist";
    if (platform::IsFolder(Gbk(p))) return "it is a folder";
    return platform::ReadWholeFile(Gbk(p), bytes) ? "" : "it cannot be read from the archive";
  }
  // The error_code overloads keep a missing or inaccessible path from throwing; a status error is
  // reported as not existing.
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (ec || !fs::exists(st)) return "it does not exist";
  if (fs::is_directory(st)) return "it is a folder";
  if (!fs::is_regular_file(st)) return "it is not a regular file";
  // errno is cleared so a value left by earlier calls is not reported; if opening fails without
  // setting errno, the text for EACCES is given.
  errno = 0;
  std::ifstream f(p, std::ios::binary);  // a path, whatever the system's file names are
  if (!f) return std::strerror(errno ? errno : EACCES);
  return {};
}

struct Found {
  std::vector<fs::path> scripts;
  std::vector<std::pair<fs::path, std::string>> unreadableFolders;
};

// Every script file below dir, sorted; folders that cannot be listed are kept with why.
void Walk(const fs::path& dir, Found& found) {
  // Archive listings are sorted by their GBK names, each turned back into UTF-8 to extend dir;
  // folders inside an archive are never recorded as unreadable.
  if (platform::InArchive(Gbk(dir))) {  // a zipped game root
    std::vector<std::string> names = platform::ScanFolder(Gbk(dir), "*");
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const fs::path entry = dir / platform::GbkToUtf8(name);
      if (platform::IsFolder(Gbk(entry))) Walk(entry, found);
      else if (IsScriptFile(entry)) found.scripts.push_back(entry);
    }
    return;
  }
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    found.unreadableFolders.emplace_back(dir, ec.message());
    return;
  }
  std::vector<fs::path> folders;
  // increment(ec) reports a listing error in ec instead of throwing; an error still in ec when the
  // loop ends is recorded after it, keeping what was listed so far.
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    std::error_code e2;
    // Symbolic links to folders are not descended into, so a link cycle cannot recurse forever; an
    // entry whose type cannot be read counts as not a folder.
    if (it->is_directory(e2) && !it->is_symlink(e2))
      folders.push_back(it->path());
    else if (IsScriptFile(it->path()))
      found.scripts.push_back(it->path());
  }
  if (ec) found.unreadableFolders.emplace_back(dir, ec.message());
  // The folder's own scripts are added as listed; its subfolders follow, each walked in sorted
  // order.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& f : folders) Walk(f, found);
}

// For example "a\nb\n" becomes "a b"; text of only blanks becomes empty.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::size_t e = text.find_last_not_of(' ');
  text.erase(e == std::string::npos ? 0 : e + 1);
  return text;
}

class Printer {
 public:
  Printer(std::FILE* out, fs::path root) : out_(out), root_(std::move(root)) {}

  // Paths are shown relative to the game root with '/' separators, or in full when no relative
  // path can be formed.
  std::string Name(const fs::path& p) const {
    std::error_code ec;
    fs::path rel = fs::relative(p, root_, ec);
    return (ec || rel.empty() ? p : rel).generic_string();
  }
  // These lines do not touch errors or warnings; callers count them in failed instead.
  void Unreadable(const fs::path& p, const std::string& why, bool folder) {
    std::fprintf(out_, "%s: error: %s -- %s cannot be read: %s\n", Name(p).c_str(),
                 platform::GbkToUtf8(kReadFailed).c_str(), folder ? "folder" : "file", why.c_str());
  }
  void Print(const fs::path& p, const script::Diagnostic& d) {
    std::string where = Name(p);
    // A line of 0 marks a finding about the whole file, shown with the name alone.
    if (d.line > 0) where.append(":").append(std::to_string(d.line));
    std::string text = OneLine(platform::GbkToUtf8(d.text));
    if (!d.hint.empty()) text += " -- " + d.hint;
    std::fprintf(out_, "%s: %s: %s\n", where.c_str(), d.warning ? "warning" : "error", text.c_str());
    ++(d.warning ? warnings : errors);
  }

  int errors = 0, warnings = 0;

 private:
  std::FILE* out_;
  fs::path root_;
};

// What loading the record file reports (a line too long to read): warnings at its file,
// as the game shows them at start.
std::vector<std::string> g_recordReports;
// Only reports of kind Box are kept while this sink is installed; other kinds are dropped.
void CollectRecordReport(report::Kind kind, std::string_view text) {
  if (kind == report::Kind::Box) g_recordReports.emplace_back(text);
}

}  // namespace

CheckCounts CheckScriptFiles(std::string_view root, std::FILE* out, std::vector<std::string>* checked) {
  // Order matters: the game root must be set before any path resolves, and the API registered
  // before any script compiles.
  platform::SetDialogMode(platform::DialogMode::Stderr);
  paths::SetGameRoot(root);
  g_recordReports.clear();
  // The previous sink is restored right after loading, so only the record file's reports are
  // captured.
  report::Sink previousSink = report::SetSink(&CollectRecordReport);
  LoadRecordFile(saves::Resolve("$\\global\\Record.dat"));
  report::SetSink(previousSink);
  RegisterApi();

  fs::path rootNative = platform::NativePath(root);
  std::string mainPath = paths::Resolve("$\\Global\\GameMain.script");
  fs::path mainNative = platform::NativePath(mainPath);
  Found found;
  Walk(rootNative, found);
  // The main script is checked first; a walked file is skipped when it is the same path or, by
  // fs::equivalent, the same file spelled differently.
  std::vector<fs::path> files{mainNative};
  for (const fs::path& p : found.scripts) {
    std::error_code ec;
    if (p != mainNative && !fs::equivalent(p, mainNative, ec)) files.push_back(p);
  }

  Printer printer(out, rootNative);
  CheckCounts counts;
  // Counted before reading, so unreadable files are included.
  counts.files = files.size();
  fs::path recordNative = platform::NativePath(paths::Resolve(saves::Resolve("$\\global\\Record.dat")));
  for (const std::string& text : g_recordReports) printer.Print(recordNative, {0, true, text, {}});
  for (const auto& [folder, why] : found.unreadableFolders) {
    printer.Unreadable(folder, why, true);
    ++counts.failed;
  }
  for (const fs::path& file : files) {
    if (std::string why = Unreadable(file); !why.empty()) {
      printer.Unreadable(file, why, false);
      ++counts.failed;
      continue;
    }
    if (checked) checked->push_back(file.string());
    TScript script;
    std::vector<script::Diagnostic> findings;
    // The main script goes to the engine as the resolved path; every other file as its native path
    // converted to GBK.
    std::string enginePath = file == mainNative ? mainPath : platform::Utf8ToGbk(file.string());
    // A file counts as failed when compiling returns false; its findings print either way.
    if (!script::CheckScriptFile(script, enginePath, findings)) ++counts.failed;
    for (const script::Diagnostic& d : findings) printer.Print(file, d);
  }
  counts.errors = printer.errors;
  counts.warnings = printer.warnings;
  std::fflush(out);
  return counts;
}

int CheckScripts(std::string_view root, std::FILE* out) {
  // The summary follows all findings; the return value counts files that could not be read or
  // compiled plus unreadable folders.
  CheckCounts c = CheckScriptFiles(root, out);
  std::fprintf(out, "%zu script(s) checked, %d failed, %d error(s), %d warning(s)\n", c.files, c.failed, c.errors,
               c.warnings);
  std::fflush(out);
  return c.failed;
}

}  // namespace script_host
