// fuzz-deps: orvane_world
// Feature type files: any bytes, read as one data file.
#include "fuzz/world_data_fuzz.h"
#include "world/feature_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FeatureDataManager features;
  world_fuzz::ReadAsDataFile(data, size, [&](ConfigFile& f, const std::string& caption) { features.LoadFile(f, caption); });
  return 0;
}
