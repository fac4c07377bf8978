// Weapon types, read from the scene's weapon data files: every section is one type named
// by the section, the first definition of a name winning. Sub-weapons name other weapon
// types and are resolved once a directory has been read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"
#include "world/data_files.h"

struct TWeaponData {
  std::string className = "TWeaponData";
  std::string name;
  std::int32_t id = 0;          // "ID"
  std::string fullName;         // "fullName"
  float damageType = 0;         // "DamageType": 0 is ordinary damage
  float damage = 0;             // "damage"
  float speed = 0;              // "speed": initial speed along the firing direction
  float accelerate = 0;         // "accelerate"
  float maxSpeed = 0;           // "maxspeed"
  float turnRate = 0;           // "turnrate"
  float radius = 0;             // "radius"
  bool piercing = false;        // "Piercing" > 0
  bool isPowerUp = false;       // "IsPowerUp" > 0
  world::Visual visual;         // "obj3d"
  float scale = 0;              // "ObjScale": a missing key draws the weapon at zero size
  std::int32_t targetCount = 0;  // "targetCount"
  std::vector<std::string> animations;     // "anim" + n
  std::vector<std::string> sounds;         // "sound" + n
  std::vector<std::string> subWeaponNames;  // "subweapon" + n, as read
  // One entry per name; nullptr where no weapon type has the name (fires nothing).
  std::vector<const TWeaponData*> subWeapons;
  std::vector<std::string> stripes;        // "stripe" + n
  std::string scriptFile;                  // "script"
  TScript script;
};

class CWeaponDataManager {
 public:
  // Reads the directory, then resolves the sub-weapons.
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  // The sections of one data file just opened (its folder current); no sub-weapon pass.
  void LoadFile(ConfigFile& file, const std::string& caption);
  // Points each sub-weapon entry still empty at the type of its name; a name no type has
  // stays empty and is reported (captioned "TWeaponData") once, by the pass after the
  // load that read its type.
  void ResolveSubWeapons();
  const TWeaponData* Find(std::string_view name) const { return types_.Find(name); }
  std::size_t Count() const { return types_.Size(); }
  void Release() {
    types_.Clear();
    reported_ = 0;
  }
  // Scene-member contract: types have no per-step work and draw nothing.
  void Step() {}
  void Draw() {}
  void Clear() {}

 private:
  // False when the section ended early (its visual names nothing loaded).
  static bool ReadType(const ConfigFile& file, TWeaponData& type, const std::string& caption);

  world::TypeTable<TWeaponData> types_;
  std::size_t reported_ = 0;  // types whose unresolved sub-weapons were reported
};
