// The record file on any bytes, then the round trip the game makes every run: what is
// saved must load back, record for record (a record too long to save is left out).
// fuzz-deps: orvane_data
#include <cstddef>
#include <cstdint>

#include "data/config_file.h"
#include "data/record_file.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::KeepWorkingDirectory keep;
  fuzz::WriteInput("Record.dat", data, size);
  CRecordFile first;
  first.Load("$\\Record.dat");
  std::vector<std::string> kept;
  for (const CRecordFile::Record& r : first.records)
    if (!r.name.empty() && r.name.size() + 1 + cfg::FloatToText(r.value).size() <= cfg::kMaxLine)
      kept.push_back(r.name);
  if (!first.Save()) std::abort();
  CRecordFile second;
  second.Load("$\\Record.dat");
  std::vector<std::string> loaded;
  for (const CRecordFile::Record& r : second.records)
    if (!r.name.empty()) loaded.push_back(r.name);
  if (loaded != kept) std::abort();  // a record was lost or made up by the round trip
  return 0;
}
