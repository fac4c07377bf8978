// ConfigFile: the reader of every section/key=value text file of the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ConfigFile {
 public:
  ConfigFile() = default;
  // Reads the lines up to the first over-long one; an empty path gives an empty reader
  // and no report. A file that is not a regular file, or whose lines would take more
  // than kMaxFileMemory, gives an empty reader and the read-failure report.
  explicit ConfigFile(std::string_view path) { Open(path); }
  void Open(std::string_view path);

  // Told what readers do, for the data check: the files they open, the keys they ask
  // for, the sections they take whole (their lines are not keys), and what a loader
  // finds wrong in a file that the game passes over in silence. Paths are full engine
  // paths; lines count from 1; a section is named by its start (the line after its
  // header, as FindSection gives it; 0 before the first header). The game has none.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void Opened(std::string_view fullPath) = 0;
    virtual void Asked(std::string_view fullPath, int section, std::string_view key, int line) = 0;
    virtual void TookSection(std::string_view fullPath, int section) = 0;
    virtual void Noted(std::string_view fullPath, int line, std::string_view text) = 0;
  };
  static void SetWatcher(Watcher* watcher);
  static Watcher* CurrentWatcher();
  // Tells the watcher, if any, of a fault at line (from 1; 0: the whole file).
  void Note(int line, std::string_view text) const;

  int FindSection(std::string_view name) const;     // line after the header, or -1
  int SectionEnd(int start) const;                  // last line of the section at start
  void SelectSection(std::string_view name);
  std::string GetString(std::string_view key) const;        // current section
  std::int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetGlobalString(std::string_view key) const;  // before the first header
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> SectionLines(std::string_view name) const;

  std::string path;
  std::string fullPath;  // path made absolute when it was opened
  std::vector<std::string> lines;
  // Reading ended at an over-long line, line number lines.size() + 1 counted from 1.
  bool stoppedAtLongLine = false;
  int sectionStart = 0;
  int sectionEnd = 0;
};

namespace cfg {

constexpr std::size_t kMaxLine = 511;
// What the lines of one file may cost in memory (text plus bookkeeping per line).
constexpr std::size_t kMaxFileMemory = 64u << 20;

// Calls fn with every line of a file as the reader sees it, holding one line at a time.
// False, after the read-failure report, when the file cannot be read.
bool ForEachLine(std::string_view path, const std::function<void(const std::string&)>& fn);

std::string Trim(std::string_view s);
std::string IntToText(std::int32_t v);
std::string FloatToText(float v);          // C "%f" text, the same on every system
std::int32_t LeadingInt(std::string_view s);   // C atoi rule
float LeadingFloat(std::string_view s);        // C atof rule, stored as float
// Writes each line followed by "\n", replacing the file atomically. False on failure.
bool WriteLines(std::string_view path, const std::vector<std::string>& lines);
// Splits at ',' and ';' into out[0..limit); returns how many were stored.
int NumberList(std::string_view text, float* out, int limit);
int IntList(std::string_view text, std::int32_t* out, int limit);
std::uint32_t HexValue(std::string_view text);
// How many numbers a list holds when every piece between ',' and ';' (the line trimmed
// as Trim does) reads whole as a decimal number; -1 when one does not.
int CleanNumberCount(std::string_view text);

// path made absolute against the current directory (engine paths).
std::string FullPath(std::string_view path);

// The loader's open sequence: resolve "$", make the file's directory current, open the
// bare name.
ConfigFile OpenDataFile(std::string_view path);

}  // namespace cfg
