// fuzz-deps: orvane_world
// Weapon type files: any bytes, read as one data file, then the sub-weapon pass.
#include "fuzz/world_data_fuzz.h"
#include "world/weapon_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CWeaponDataManager weapons;
  world_fuzz::ReadAsDataFile(data, size, [&](ConfigFile& f, const std::string& caption) { weapons.LoadFile(f, caption); });
  weapons.ResolveSubWeapons();
  return 0;
}
