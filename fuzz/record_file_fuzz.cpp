// The record file on any bytes, then the round trip the game makes every run that
// changes its records: what is saved must load back, record for record (a record whose
// new line would be too long keeps the line it had), and a run that changes nothing
// leaves the file byte for byte.
// fuzz-deps: orvane_data
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/record_file.h"
#include "fuzz/support.h"
#include "platform/fs.h"
#include "shell/paths.h"

namespace {
std::vector<std::string> Names(const CRecordFile& file) {
  std::vector<std::string> names;
  for (const CRecordFile::Record& r : file.records)
    if (!r.name.empty()) names.push_back(r.name);
  return names;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  fuzz::WriteInput("Record.dat", data, size);
  const std::string full = paths::Resolve("$\\Record.dat");
  CRecordFile first;
  first.Load("$\\Record.dat");
  std::string before, after;
  platform::ReadWholeFile(full, before);
  if (!first.Save()) std::abort();
  platform::ReadWholeFile(full, after);
  if (after != before) std::abort();  // nothing changed, yet the file did
  for (CRecordFile::Record& r : first.records) r.value = r.value == 1.0f ? 2.0f : 1.0f;
  if (!first.Save()) std::abort();
  CRecordFile second;
  second.Load("$\\Record.dat");
  if (Names(second) != Names(first)) std::abort();  // a record was lost or made up by the round trip
  return 0;
}
