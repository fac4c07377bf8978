#include "data/record_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include "shell/paths.h"
#include "shell/report.h"
#include "data/config_file.h"
#include "data/line_reader.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

using Record = CRecordFile::Record;

// One record per raw line of the "[data]" section.
std::vector<Record> RecordsOf(const ConfigFile& file) {
  std::vector<std::string> lines = file.SectionLines("data");
  std::vector<Record> records(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = cfg::Trim(lines[i]);
    std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    records[i].name = cfg::Trim(line.substr(0, eq));
    records[i].value = cfg::LeadingFloat(cfg::Trim(line.substr(eq + 1)));
  }
  return records;
}

// The record file as it is on disk at the moment of a save, read in one pass.
struct OnDisk {
  std::vector<Record> records;
  std::vector<std::string> lines;  // the line of each record, as written
  std::string unread;  // from the over-long line that ends the reading to the file's end
  bool holdsData = false;
};

// False when the file is there but cannot be read whole; a missing file is empty.
bool ReadOnDisk(const std::string& full, OnDisk& disk) {
  if (!platform::FileExists(full)) return true;
  LineReader reader(full);
  if (!reader.Opened()) return false;
  ConfigFile file;
  std::size_t cost = 0;
  for (std::string line; reader.Next(line);) {
    cost += line.size() + sizeof(std::string);
    if (cost > cfg::kMaxFileMemory) return false;
    file.lines.push_back(std::move(line));
  }
  if (reader.StoppedAtLongLine() && !reader.ReadRest(disk.unread, cfg::kMaxFileMemory)) return false;
  disk.holdsData = file.FindSection("data") != -1;
  disk.records = RecordsOf(file);
  disk.lines = file.SectionLines("data");
  return true;
}

bool SameValue(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void CRecordFile::Load(std::string_view filePath) {
  path = filePath;
  const std::string full = paths::Resolve(path);
  records.clear();
  loaded_.clear();
  foreignLink = false;
  ConfigFile file;
  // No save yet, or a deleted one, is no fault: the game starts with its defaults.
  if (platform::FileExists(full)) file = cfg::OpenDataFile(filePath);
  else paths::ChangeDirectory(paths::DirectoryPart(full));
  foreignLink = platform::IsSymbolicLink(full) && file.FindSection("data") == -1;
  // A save killed half-way leaves its temporary file; the record file itself is whole.
  if (!foreignLink) platform::RemoveStaleTemporaries(full);
  records = RecordsOf(file);
  for (const Record& r : records) loaded_.push_back(r.value);
  if (file.stoppedAtLongLine)
    report::ObjectMessage(name, "record file: line " + std::to_string(file.lines.size() + 1) + " is longer than " +
                                    std::to_string(cfg::kMaxLine) +
                                    " characters; it and the lines after it are not read, and saving keeps them as they are: " +
                                    path);
}

void CRecordFile::AddMissing(const CRecordFile& other) {
  for (const Record& r : other.records) {
    if (r.name.empty()) continue;
    const bool known = std::any_of(records.begin(), records.end(),
                                   [&](const Record& mine) { return ascii::EqualNoCase(mine.name, r.name); });
    if (known) continue;
    records.push_back(r);
    loaded_.push_back(r.value);
  }
}

bool CRecordFile::Save() const {
  if (path.empty()) return true;
  // A record changed by this run is found on disk by its name (letter case ignored) and by
  // which of the records of that name it is.
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!records[i].name.empty() && (i >= loaded_.size() || !SameValue(records[i].value, loaded_[i])))
      changed.push_back(i);
  if (changed.empty()) return true;

  // Another copy of the game may have saved since this one started: its records stay.
  const std::string full = paths::Resolve(path);
  OnDisk disk;
  if (!ReadOnDisk(full, disk)) {
    report::ObjectMessage(name, "record file not saved: " + path + " cannot be read, and saving would lose what it holds");
    return false;
  }
  if (platform::IsSymbolicLink(full) && platform::FileExists(full) && !disk.holdsData) {
    report::ObjectMessage(name, "record file not saved: " + path + " links to a file that holds no records");
    return false;
  }
  std::unordered_map<std::string, std::vector<std::size_t>> onDisk, ours;
  for (std::size_t i = 0; i < disk.records.size(); ++i)
    if (!disk.records[i].name.empty()) onDisk[ascii::Lower(disk.records[i].name)].push_back(i);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!records[i].name.empty()) ours[ascii::Lower(records[i].name)].push_back(i);
  std::vector<bool> ourValue(disk.records.size(), false);
  for (std::size_t i : changed) {
    const std::string key = ascii::Lower(records[i].name);
    const std::vector<std::size_t>& same = ours[key];
    const std::size_t nth = static_cast<std::size_t>(std::find(same.begin(), same.end(), i) - same.begin());
    const std::vector<std::size_t>& there = onDisk[key];
    if (nth < there.size()) {
      disk.records[there[nth]].value = records[i].value;
      ourValue[there[nth]] = true;
    } else {
      disk.records.push_back(records[i]);
      disk.lines.emplace_back();
      ourValue.push_back(true);
    }
  }

  std::string text = "[data]\n";
  for (std::size_t i = 0; i < disk.records.size(); ++i) {
    const Record& r = disk.records[i];
    if (r.name.empty()) continue;
    std::string line = r.name + "=" + cfg::FloatToText(r.value);
    // The reader stops at an over-long line and would lose every record after it: the
    // record keeps the line it had, which was short enough to be read.
    if (line.size() > cfg::kMaxLine) {
      if (ourValue[i])
        report::ObjectMessage(name, "record not saved, its line would be longer than " +
                                        std::to_string(cfg::kMaxLine) + " characters: " +
                                        r.name.substr(0, 32) + "...=" + cfg::FloatToText(r.value));
      line = disk.lines[i];
      if (line.empty()) continue;
    }
    text += line;
    text += '\n';
  }
  text += disk.unread;
  // The full path, not the current directory: a missing folder must fail the save
  // rather than write the records somewhere else.
  paths::ChangeDirectory(paths::DirectoryPart(path));
  std::string why;
  if (platform::WriteFileAtomic(full, text, &why)) return true;
  report::ObjectMessage(name, "record file not saved: " + platform::Utf8ToGbk(platform::NativePath(full)) + ": " +
                                  platform::Utf8ToGbk(why));
  return false;
}
