/*
 * Reads unit and formation types from data files. LoadFromDir passes each file to LoadFile, and
 * world::LoadTypes hands each section's type to a callback that reads its keys. A unit type
 * compiles its script only when ReadType reaches the end. A formation type always compiles its
 * script, then reads numbered slots that point at unit types already loaded in the manager given
 * by UseUnits, so unit data must be loaded before formations can find their units. Release retires
 * both tables instead of clearing them while formation lists are stepping.
 */
#include "world/unit_data.h"

#include "world/data_links.h"
#include "world/formation_lists.h"
#include "world/weapon_data.h"

void UnitDataManager::LoadFromDir(std::string_view dir, std::string_view pattern) {
  world::ForEachDataFile(dir, pattern, [this](ConfigFile& file, const std::string& caption) { LoadFile(file, caption); });
}

void UnitDataManager::LoadFile(ConfigFile& file, const std::string& caption) {
  world::LoadTypes(types_, file, [&](UnitData& type, const std::string& folder) {
    // When ReadType stops at the visual, the section keeps the numbers read before it but gets no
    // lists, no script file and no compiled script.
    if (ReadType(file, type, caption)) world::CompileTypeScript(type.script, folder, type.scriptFile);
  });
}

bool UnitDataManager::ReadType(const ConfigFile& file, UnitData& type, const std::string& caption) const {
  type.fullName = file.GetString("fullname");
  type.armor = file.GetFloat("armor");
  type.speed = file.GetFloat("speed");
  type.turnRate = file.GetFloat("turnrate");
  type.radius = file.GetFloat("Radius");
  type.targetCount = world::TruncatedInt(file.GetFloat("TargetCount"));
  type.scale = file.GetFloat("objscale");
  // Any value of zero or below reads as false.
  type.canTakePowerUp = file.GetInt("CanTakePowerUp") > 0;
  // A visual that names nothing loaded ends the section: no lists, no script.
  if (!world::ReadVisual(file, type.visual, "unit", type.name, caption)) return false;
  type.animations = world::ReadKnownNames(file, "anim", world::HasAnimationType, type.name,
                                          ":Cant Find AnimationData:", caption);
  // The pointer is copied so the lambda captures it by value. A null weapons_ fails every lookup,
  // so the weapons list comes out empty.
  const CWeaponDataManager* weapons = weapons_;
  type.weapons = world::ReadKnownNames(
      file, "weapon", [weapons](std::string_view n) { return weapons && weapons->Find(n); }, type.name,
      ":Cant Find WeaponData:", caption);
  type.sounds = world::ReadKnownNames(file, "sound", world::HasSound, type.name, ":Cant Find Sound:", caption);
  type.stripes = world::ReadKnownNames(file, "stripe", world::HasStripeType, type.name,
                                       ":Cant Find Stripe Data:", caption);
  type.scriptFile = file.GetString("script");
  return true;
}

void FormationDataManager::LoadFromDir(std::string_view dir, std::string_view pattern) {
  world::ForEachDataFile(dir, pattern, [this](ConfigFile& file, const std::string& caption) { LoadFile(file, caption); });
}

void FormationDataManager::LoadFile(ConfigFile& file, const std::string& caption) {
  world::LoadTypes(types_, file, [&](FormationData& type, const std::string& folder) {
    type.fullName = file.GetString("fullname");
    type.scriptFile = file.GetString("script");
    world::CompileTypeScript(type.script, folder, type.scriptFile);
    type.targetCount = world::TruncatedInt(file.GetFloat("TargetCount"));
    ReadSlots(file, type, caption);
  });
}

void FormationDataManager::ReadSlots(const ConfigFile& file, FormationData& type, const std::string& caption) const {
  using world::ListKey;
  // Reading stops at the first empty or unknown unit name, and slots read before it stay. For
  // example, with unit1 and unit2 known and unit3 unknown, the formation gets two slots, one
  // message is written, and unit4 is never read.
  for (int n = 1; n <= kMaxFormationSlots; ++n) {
    std::string unit = file.GetString(ListKey("unit", n));
    if (unit.empty()) return;
    // Without a unit manager every name is unknown, so the first slot is reported and the
    // formation has no slots.
    const UnitData* unitType = units_ ? units_->Find(unit) : nullptr;
    if (!unitType) {
      world::DataFileMessage(caption, "Formation Data:Cant Find Unit:" + unit);
      return;
    }
    // A slot is added only after its unit is found, so every slot's unitType is non-null.
    FormationSlot& slot = type.slots.emplace_back();
    slot.unitType = unitType;
    slot.offset = {file.GetFloat(ListKey("offsetx", n)), file.GetFloat(ListKey("offsety", n)),
                   file.GetFloat(ListKey("offsetz", n))};
    slot.angles = {file.GetFloat(ListKey("rotatex", n)), file.GetFloat(ListKey("rotatey", n)),
                   file.GetFloat(ListKey("rotatez", n))};
  }
}

void UnitAndFormationData::Release() {
  if (world::FormationListsStepping()) {
    units.Retire();
    formations.Retire();
    return;
  }
  units.Release();
  formations.Release();
}
