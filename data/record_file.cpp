#include "data/record_file.h"

#include "shell/paths.h"
#include "shell/report.h"
#include "data/config_file.h"
#include "platform/fs.h"

void CRecordFile::Load(std::string_view filePath) {
  path = filePath;
  ConfigFile file = cfg::OpenDataFile(filePath);
  foreignLink = platform::IsSymbolicLink(paths::Resolve(path)) && file.FindSection("data") == -1;
  // A save killed half-way leaves its temporary file; the record file itself is whole.
  if (!foreignLink) platform::RemoveStaleTemporaries(paths::Resolve(path));
  std::vector<std::string> lines = file.SectionLines("data");
  records.assign(lines.size(), Record{});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = cfg::Trim(lines[i]);
    std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    records[i].name = cfg::Trim(line.substr(0, eq));
    records[i].value = cfg::LeadingFloat(cfg::Trim(line.substr(eq + 1)));
  }
}

bool CRecordFile::Save() const {
  if (path.empty()) return true;
  if (foreignLink) {
    report::ObjectMessage(name, "record file not saved: " + path + " links to a file that holds no records");
    return false;
  }
  std::vector<std::string> lines{"[data]"};
  for (const Record& r : records) {
    if (r.name.empty()) continue;
    std::string line = r.name + "=" + cfg::FloatToText(r.value);
    // The reader stops at an over-long line and would lose every record after it.
    if (line.size() > cfg::kMaxLine) {
      report::ObjectMessage(name, "record not saved, its line would be longer than " +
                                      std::to_string(cfg::kMaxLine) + " characters: " +
                                      r.name.substr(0, 32) + "...=" + cfg::FloatToText(r.value));
      continue;
    }
    lines.push_back(std::move(line));
  }
  // The full path, not the current directory: a missing folder must fail the save
  // rather than write the records somewhere else.
  paths::ChangeDirectory(paths::DirectoryPart(path));
  return cfg::WriteLines(paths::Resolve(path), lines);
}
