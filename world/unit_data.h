// Unit and formation types, read from the scene's unit and formation data files. Every
// section of a file is one type named by the section; the first definition of a name
// wins. Names that other subsystems own are kept as read (world/data_links.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "math/vector.h"
#include "script/script.h"
#include "world/data_files.h"

class CWeaponDataManager;

struct UnitData {
  std::string name;
  std::string fullName;        // "fullname"
  float armor = 0;             // "armor": starting and maximum armor
  float speed = 0;             // "speed"
  float turnRate = 0;          // "turnrate"
  float radius = 0;            // "Radius": collision radius
  std::int32_t targetCount = 0;  // "TargetCount": target finder capacity (0: never scans)
  float scale = 0;             // "objscale": a missing key draws the unit at zero size
  bool canTakePowerUp = false;  // "CanTakePowerUp" > 0
  world::Visual visual;        // "obj3d"
  // Numbered lists, counted from 1 by the scripts; each ends at its first unknown name.
  std::vector<std::string> animations;  // "anim" + n
  std::vector<std::string> weapons;     // "weapon" + n: weapon type names, looked up when fired
  std::vector<std::string> sounds;      // "sound" + n
  std::vector<std::string> stripes;     // "stripe" + n
  std::string scriptFile;               // "script"
  TScript script;                       // shared by every unit of the type
};

struct FormationSlot {
  const UnitData* unitType = nullptr;  // "unit" + n
  Vector3 offset;                      // "offsetx/y/z" + n
  Vector3 angles;                      // "rotatex/y/z" + n, radians
};

// A unit ID keeps the slot index in its low 8 bits; slots beyond that are not read.
constexpr int kMaxFormationSlots = 256;

struct FormationData {
  std::string name;
  std::string fullName;          // "fullname"
  std::string scriptFile;        // "script"
  TScript script;
  std::int32_t targetCount = 0;  // "TargetCount"
  std::vector<FormationSlot> slots;  // the slot count is slots.size()
};

// Unit types. Weapon names are checked against the weapon types given by UseWeapons
// (none given: every weapon name is unknown).
class UnitDataManager {
 public:
  void UseWeapons(const CWeaponDataManager* weapons) { weapons_ = weapons; }
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  // The sections of one data file just opened (its folder current); caption names the
  // file in load messages.
  void LoadFile(ConfigFile& file, const std::string& caption);
  const UnitData* Find(std::string_view name) const { return types_.Find(name); }
  std::size_t Count() const { return types_.Size(); }
  void Release() { types_.Clear(); }
  // Release while a unit script may be running: freed by FreeRetired.
  void Retire() { types_.Retire(); }
  void FreeRetired() { types_.FreeRetired(); }

 private:
  // False when the section ended early (its visual names nothing loaded).
  bool ReadType(const ConfigFile& file, UnitData& type, const std::string& caption) const;

  world::TypeTable<UnitData> types_;
  const CWeaponDataManager* weapons_ = nullptr;
};

// Formation types; their slots point at unit types of the manager given by UseUnits,
// which must be released together with (or after) this one.
class FormationDataManager {
 public:
  void UseUnits(const UnitDataManager* units) { units_ = units; }
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  void LoadFile(ConfigFile& file, const std::string& caption);
  const FormationData* Find(std::string_view name) const { return types_.Find(name); }
  std::size_t Count() const { return types_.Size(); }
  void Release() { types_.Clear(); }
  void Retire() { types_.Retire(); }
  void FreeRetired() { types_.FreeRetired(); }

 private:
  void ReadSlots(const ConfigFile& file, FormationData& type, const std::string& caption) const;

  world::TypeTable<FormationData> types_;
  const UnitDataManager* units_ = nullptr;
};

// The Scene's unit and formation data: both type tables, loaded by their own commands
// and released together (unit types first, then the formation types that name them).
struct UnitAndFormationData {
  UnitAndFormationData() { formations.UseUnits(&units); }
  UnitAndFormationData(const UnitAndFormationData&) = delete;
  UnitAndFormationData& operator=(const UnitAndFormationData&) = delete;

  void LoadUnitsFromDir(std::string_view dir, std::string_view pattern) { units.LoadFromDir(dir, pattern); }
  void LoadFormationsFromDir(std::string_view dir, std::string_view pattern) {
    formations.LoadFromDir(dir, pattern);
  }
  // The scene-member contract: types hold no live state.
  void Step() {}
  void Draw() {}
  void Clear() {}
  // Scene.ReleaseUnitsAndFormations comes from a script, maybe one of these types'
  // own: while the formation lists are being stepped the types are only retired, and
  // FreeRetired (after the step) frees them.
  void Release();
  void FreeRetired() {
    units.FreeRetired();
    formations.FreeRetired();
  }

  UnitDataManager units;
  FormationDataManager formations;
};
