/*
 * Loads weapon types from data files and links sub-weapons by name. LoadFromDir reads every file
 * of a directory through LoadFile, then runs ResolveSubWeapons once, so a sub-weapon may name a
 * type defined later in the same directory. ReadType gives each sub-weapon name an empty entry.
 * Each resolve pass tries to fill every empty entry, but reports a missing name only for types
 * added since the previous pass.
 */
#include "world/weapon_data.h"

#include "world/data_links.h"

void CWeaponDataManager::LoadFromDir(std::string_view dir, std::string_view pattern) {
  world::ForEachDataFile(dir, pattern, [this](ConfigFile& file, const std::string& caption) { LoadFile(file, caption); });
  ResolveSubWeapons();
}

void CWeaponDataManager::LoadFile(ConfigFile& file, const std::string& caption) {
  world::LoadTypes(types_, file, [&](TWeaponData& type, const std::string& folder) {
    if (ReadType(file, type, caption)) world::CompileTypeScript(type.script, folder, type.scriptFile);
  });
}

bool CWeaponDataManager::ReadType(const ConfigFile& file, TWeaponData& type, const std::string& caption) {
  type.id = file.GetInt("ID");
  type.fullName = file.GetString("fullName");
  type.damageType = file.GetFloat("DamageType");
  type.damage = file.GetFloat("damage");
  type.speed = file.GetFloat("speed");
  type.accelerate = file.GetFloat("accelerate");
  type.maxSpeed = file.GetFloat("maxspeed");
  type.turnRate = file.GetFloat("turnrate");
  type.radius = file.GetFloat("radius");
  type.piercing = file.GetInt("Piercing") > 0;
  type.isPowerUp = file.GetInt("IsPowerUp") > 0;
  if (!world::ReadVisual(file, type.visual, "weapon", type.name, caption)) return false;
  type.scale = file.GetFloat("ObjScale");
  type.targetCount = file.GetInt("targetCount");
  type.animations = world::ReadKnownNames(file, "anim", world::HasAnimationType, type.name,
                                          ":Cant Find AnimationData:", caption);
  type.sounds = world::ReadKnownNames(file, "sound", world::HasSound, type.name, ":Cant Find Sound:", caption);
  type.subWeaponNames = world::ReadNameList(file, "subweapon");
  // Both vectors keep the same length, and an empty entry marks a name still to look up.
  type.subWeapons.assign(type.subWeaponNames.size(), nullptr);
  type.stripes = world::ReadKnownNames(file, "stripe", world::HasStripeType, type.name,
                                       ":Cant Find Stripe Data:", caption);
  type.scriptFile = file.GetString("script");
  return true;
}

void CWeaponDataManager::ResolveSubWeapons() {
  for (std::size_t t = 0; t < types_.Size(); ++t) {
    TWeaponData& type = types_.At(t);
    for (std::size_t i = 0; i < type.subWeaponNames.size(); ++i) {
      if (type.subWeapons[i]) continue;
      type.subWeapons[i] = types_.Find(type.subWeaponNames[i]);
      // Types of earlier directories were reported then; a later one may still fill them.
      if (type.subWeapons[i] || t < reported_) continue;
      world::DataFileMessage(type.className,
                             "Cant Find Sub-weapon: " + type.subWeaponNames[i] + " for " + type.name);
    }
  }
  reported_ = types_.Size();
}
