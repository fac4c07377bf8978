// fuzz-deps: orvane_world
// Formation type files: any bytes, read as one data file.
#include "fuzz/world_data_fuzz.h"
#include "world/unit_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static UnitDataManager units;  // "scout" is a known unit type
  if (units.Count() == 0) {
    ConfigFile known;
    known.lines = {"[scout]"};
    units.LoadFile(known, "u.txt");
  }
  FormationDataManager formations;
  formations.UseUnits(&units);
  world_fuzz::ReadAsDataFile(data, size,
                             [&](ConfigFile& f, const std::string& caption) { formations.LoadFile(f, caption); });
  return 0;
}
