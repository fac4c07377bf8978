// The configuration reader on any bytes: every lookup a loader makes, every number rule.
// fuzz-deps: orvane_data
#include <cstddef>
#include <cstdint>

#include "data/config_file.h"
#include "fuzz/support.h"

// Each input is written to a file and read through its path. The loop checks the line-length rule
// on what was kept, and the closing check compares the stored lines with the count from
// ForEachLine.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  std::string path = fuzz::WriteInput("input.txt", data, size);
  ConfigFile file(path);
  for (const std::string& line : file.lines)
    if (line.size() > cfg::kMaxLine) std::abort();  // the reader never keeps an over-long line
  file.GetString("key");
  file.GetGlobalString("key");
  // An empty section name is looked up on purpose, as an edge case that no real section header
  // produces.
  file.SectionLines("");
  float numbers[8];
  std::int32_t ints[8];
  for (const std::string& name : file.SectionNames()) {
    file.SelectSection(name);
    for (const std::string& line : file.SectionLines(name)) {
      std::string t = cfg::Trim(line);
      std::size_t eq = t.find('=');
      if (eq == std::string::npos) continue;
      // The key is the trimmed text before the first '=', as in "speed = 3". It goes through the
      // string, int and float getters after SelectSection, so each lookup runs against the section
      // being walked.
      std::string value = file.GetString(cfg::Trim(t.substr(0, eq)));
      file.GetInt(cfg::Trim(t.substr(0, eq)));
      file.GetFloat(cfg::Trim(t.substr(0, eq)));
      // The 8 passed with each buffer is the capacity the list readers are given, so values with
      // more than eight items test that bound.
      cfg::NumberList(value, numbers, 8);
      cfg::IntList(value, ints, 8);
      cfg::HexValue(value);
    }
  }
  int count = 0;
  cfg::ForEachLine(path, [&](const std::string&) { ++count; });
  // An input the reader kept no lines from is exempt. Otherwise every line ForEachLine visits must
  // match a kept line.
  if (static_cast<std::size_t>(count) != file.lines.size() && !file.lines.empty()) std::abort();
  return 0;
}
