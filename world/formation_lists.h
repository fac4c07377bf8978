// The side-1 and side-2 formation lists (Scene members), the process-wide formation ID
// counter, lookups by name and by ID handle, and the removal of a unit from every
// target list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "script/expr/value.h"
#include "world/formation.h"

class CCamera;

class FormationList {
 public:
  explicit FormationList(bool side1) : side1_(side1) {}
  FormationList(const FormationList&) = delete;
  FormationList& operator=(const FormationList&) = delete;
  ~FormationList() { Clear(); }

  // Appends a formation of type and starts it (OnStart gets extra).
  Formation& Create(std::string_view name, const FormationData& type, const Vector3& p, const Vector3& angles,
                    std::span<const TScriptValue> extra);
  // The scene-member contract: one logic step of every formation in list order (an
  // empty auto-delete formation is freed right after its update), drawing, and freeing.
  // Freeing while this list is being stepped (a script cleared the scene) takes the
  // formations out at once and frees them when the step ends.
  void Step();
  void Draw();
  void Clear();
  void Release() { Clear(); }

  bool Side1() const { return side1_; }
  int Count() const { return static_cast<int>(formations_.size()); }
  Formation& At(int i) { return *formations_[i]; }
  const Formation& At(int i) const { return *formations_[i]; }
  auto begin() const { return formations_.begin(); }
  auto end() const { return formations_.end(); }

 private:
  // Frees formation i (already marked removed and forgotten) between two updates.
  void Free(std::size_t i);

  bool side1_;
  std::vector<std::unique_ptr<Formation>> formations_;
  std::vector<std::unique_ptr<Formation>> graveyard_;  // freed when the step ends
  int stepping_ = 0;
};

namespace world {

// True while a formation list is being stepped (its scripts may be running).
bool FormationListsStepping();

// The next formation ID: 1, 2, 3 ... for the whole run.
std::int32_t NextFormationId();
// Back to 1 (tests only).
void ResetFormationIds();

// Lookups over the bound lists, side 1 first (world/binding.h). Names ignore ASCII
// letter case; formations found by ID must be active only when stated.
Formation* FindFormation(std::string_view name);
Formation* FindFormationById(std::int32_t id);
// The unit behind a unit ID: its formation exists (and is active, unless told
// otherwise), the slot exists and its unit is active; else null.
CUnit* FindUnit(std::int32_t unitId, bool formationMustBeActive = true);

// Calls visit for every target finder of every formation and unit of both lists and of
// every weapon.
void ForEachTargetFinder(const std::function<void(TargetFinder&)>& visit);
// Removes unit from every target list.
void RemoveUnitFromTargetLists(const CUnit& unit);
// Removes every unit of formations marked removed from every target list.
void RemoveFreedFromTargetLists();

// The weapons' finders: the weapon list registers a walk over its live weapons' finders
// here, so that removing a unit reaches them too. Null: no weapons.
using FinderVisitor = std::function<void(TargetFinder&)>;
using FinderWalk = void (*)(const FinderVisitor& visit);
void SetWeaponFinderWalk(FinderWalk walk);

}  // namespace world
