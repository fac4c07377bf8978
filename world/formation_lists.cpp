/*
 * Keeps one side's formations, plus lookups that span both sides. Step updates the formations in
 * order and counts its nesting. While a step is running, Clear moves the formations to a graveyard
 * that is freed only when the outermost step ends, so a running task is not destroyed. Searches
 * and finder walks cover the bound side-1 and side-2 lists, and the weapon finders too when a walk
 * is set.
 */
#include "world/formation_lists.h"

#include "platform/ascii.h"
#include "world/binding.h"
#include "world/id_handle.h"

Formation& FormationList::Create(std::string_view name, const FormationData& type, const Vector3& p,
                                 const Vector3& angles, std::span<const TScriptValue> extra) {
  // It is appended before Start, so its OnStart script can already find it by name or ID.
  formations_.push_back(std::make_unique<Formation>(name, type, side1_));
  Formation& f = *formations_.back();
  f.Start(p, angles, extra);
  return f;
}

namespace {
// Counts nested steps of every list, as reported by FormationListsStepping.
int g_listsStepping = 0;
}  // namespace

void FormationList::Step() {
  ++stepping_;
  ++g_listsStepping;
  for (std::size_t i = 0; i < formations_.size();) {
    Formation& f = *formations_[i];
    f.Update();
    // Update may have cleared or freed entries; if slot i no longer holds f, i is not advanced,
    // and after a Clear the loop ends.
    const bool stillHere = i < formations_.size() && formations_[i].get() == &f;
    // An empty auto-delete formation is marked removed, dropped from finders, forgotten and
    // erased; i stays put because the next formation shifts into slot i.
    if (stillHere && f.autoDeleteWhenEmpty && f.ActiveCount() == 0) {
      f.removed = true;
      world::RemoveFreedFromTargetLists();
      f.Forget();
      Free(i);
      continue;
    }
    if (stillHere) ++i;
  }
  --g_listsStepping;
  // Only the outermost step frees the graveyard, so a step nested inside a script leaves it alone.
  if (--stepping_ == 0) graveyard_.clear();
}

void FormationList::Free(std::size_t i) {
  formations_.erase(formations_.begin() + static_cast<std::ptrdiff_t>(i));
}

void FormationList::Draw() {
  for (const auto& f : formations_) f->Draw();
}

void FormationList::Clear() {
  if (formations_.empty()) return;
  for (const auto& f : formations_) f->removed = true;
  world::RemoveFreedFromTargetLists();
  for (const auto& f : formations_) f->Forget();
  // Outside a step, clear() destroys the formations at once.
  if (stepping_ > 0) {
    // A script of this list asked for it: its formation's task may be running now.
    for (auto& f : formations_) graveyard_.push_back(std::move(f));
  }
  formations_.clear();
}

namespace world {

namespace {
// IDs start at 1 and ResetFormationIds sets them back.
std::int32_t g_nextId = 1;
FinderWalk g_weaponFinders = nullptr;

template <typename Fn>
Formation* FindIn(Fn&& match) {
  // Side 1 is searched before side 2, and the first match wins.
  for (FormationList* list : {Bound().side1, Bound().side2}) {
    if (!list) continue;
    for (const auto& f : *list)
      if (match(*f)) return f.get();
  }
  return nullptr;
}
}  // namespace

bool FormationListsStepping() { return g_listsStepping > 0; }

std::int32_t NextFormationId() { return g_nextId++; }
void ResetFormationIds() { g_nextId = 1; }

Formation* FindFormation(std::string_view name) {
  // Letter case is ignored.
  return FindIn([name](const Formation& f) { return ascii::EqualNoCase(f.name, name); });
}

Formation* FindFormationById(std::int32_t id) {
  return FindIn([id](const Formation& f) { return f.id == id; });
}

CUnit* FindUnit(std::int32_t unitId, bool formationMustBeActive) {
  Formation* f = FindFormationById(FormationOfUnitId(unitId));
  // The unit ID splits into a formation ID and a slot; an inactive unit or a bad slot gives null.
  return f && (f->active || !formationMustBeActive) ? f->ActiveUnit(SlotOfUnitId(unitId)) : nullptr;
}

void ForEachTargetFinder(const std::function<void(TargetFinder&)>& visit) {
  for (FormationList* list : {Bound().side1, Bound().side2}) {
    if (!list) continue;
    for (const auto& f : *list) {
      visit(f->finder);
      for (CUnit& u : f->units) visit(u.finder);
    }
  }
  // Weapon finders are visited last.
  if (g_weaponFinders) g_weaponFinders(visit);
}

void RemoveUnitFromTargetLists(const CUnit& unit) {
  ForEachTargetFinder([&unit](TargetFinder& t) { t.Remove(&unit); });
}

void RemoveFreedFromTargetLists() {
  // Drops every unit whose formation is marked removed.
  ForEachTargetFinder([](TargetFinder& t) { t.RemoveWhere([](const CUnit& u) { return u.formation->removed; }); });
}

void SetWeaponFinderWalk(FinderWalk walk) { g_weaponFinders = walk; }

}  // namespace world
