// fuzz-deps: orvane_world
// Unit type files: any bytes, read as one data file.
#include "fuzz/world_data_fuzz.h"
#include "world/unit_data.h"
#include "world/weapon_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CWeaponDataManager weapons;  // "laser" is a known weapon type
  if (weapons.Count() == 0) {
    ConfigFile known;
    known.lines = {"[laser]"};
    weapons.LoadFile(known, "w.txt");
  }
  UnitDataManager units;
  units.UseWeapons(&weapons);
  world_fuzz::ReadAsDataFile(data, size, [&](ConfigFile& f, const std::string& caption) { units.LoadFile(f, caption); });
  return 0;
}
