// Formation: a group of unit slots with its own position, script and target finder,
// built from a formation type; it lives in the side-1 or side-2 list.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "motion/position_record.h"
#include "script/expr/value.h"
#include "script/task.h"
#include "shell/current.h"
#include "world/target_finder.h"
#include "world/unit.h"

struct FormationData;

class Formation {
 public:
  // Builds the slots of type (placed at their offsets), nothing started yet.
  Formation(std::string_view formationName, const FormationData& formationType, bool onSide1);
  Formation(const Formation&) = delete;
  Formation& operator=(const Formation&) = delete;
  ~Formation();

  // Places the formation, binds its script, takes the next ID, raises OnStart with the
  // extra values, steps its position once and sets up its finder.
  void Start(const Vector3& p, const Vector3& angles, std::span<const TScriptValue> extra);
  // Formation, position record and target finder become current.
  void MakeCurrent();
  // One logic step: its own motion and script, then every slot in order.
  void Update();
  void Draw();

  // Slot i from 0, or null outside the formation.
  CUnit* Unit(int i) { return i >= 0 && i < SlotCount() ? &units[i] : nullptr; }
  CUnit* ActiveUnit(int i) {
    CUnit* u = Unit(i);
    return u && u->active ? u : nullptr;
  }
  int SlotCount() const { return static_cast<int>(units.size()); }
  int ActiveCount() const;
  // Starts slot i at the slot's world position with the formation's angles.
  void StartUnitAtSlot(int i, std::span<const TScriptValue> extra = {});
  // Slot i's position in world space.
  Vector3 SlotWorldPosition(int i) const;
  // Formation.Destroy: every unit destroyed, the script stopped, marked inactive.
  void Destroy();
  // Every unit leaves every target list and stops being current (the formation is
  // about to be freed).
  void Forget();

  void Raise(int event, std::span<const TScriptValue> values = {});

  std::string className = "Formation";
  std::string name;  // lower case
  const FormationData* type = nullptr;
  bool active = false;
  bool side1 = false;
  PositionRecord position;
  std::vector<CUnit> units;
  std::vector<PositionRecord> slotPositions;
  TScriptTask task;
  std::int32_t id = 0;
  TargetFinder finder;
  bool autoDeleteWhenEmpty = false;
  bool mouseSelectable = true;
  bool removed = false;  // taken out of its list, freed once the list update ends
};

using CurrentFormation = CurrentObject<Formation>;
