// TargetFinder: a short ordered list of target units chosen by a scoring rule, owned by
// every unit, formation and weapon. Scripts configure it, ask it to scan and read the
// chosen targets through the TF commands (the current finder, shell/current.h).
#pragma once
#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "shell/current.h"

class CUnit;
class FormationList;
struct PositionRecord;

struct TargetEntry {
  CUnit* unit = nullptr;
  float value = 0;
};

class TargetFinder {
 public:
  // Scoring rules.
  enum : int { kRandom = 0, kDistance, kOffsetX, kOffsetY, kOffsetZ, kBearing, kElevation, kFacing };

  TargetFinder() = default;
  TargetFinder(const TargetFinder&) = delete;
  TargetFinder& operator=(const TargetFinder&) = delete;
  ~TargetFinder() { CurrentObject<TargetFinder>::Forget(this); }

  // The owner's start: looks from observer, targets the other side than the owner's,
  // holds at most capacity entries, scores by rule type, and is empty; the other
  // settings return to their defaults (no limit, no error, only category 0, a local
  // reference at the origin).
  void Setup(const PositionRecord* observer, bool ownerOnSide1, int capacity, int type);
  // The list is resized to capacity (none below 0) and emptied.
  void SetCapacity(int capacity);
  int Capacity() const { return static_cast<int>(targets_.size()); }

  // Rebuilds the list from the formation lists (ally: side 1, enemy: side 2); nothing
  // with capacity 0. Every candidate draws one number from the script generator.
  void Scan(const FormationList* side1, const FormationList* side2);
  // The score of one candidate by the present rule (no error added).
  float Score(const CUnit& candidate) const;

  void Clear() { count_ = 0; }
  // Inserts at p (the later entries move down, the last falls off a full list); p past
  // the end appends when there is room; p outside 0..capacity-1 does nothing.
  void Insert(int p, CUnit* unit, float value);
  bool Append(CUnit* unit, float value);
  void RemoveAt(int i);
  // Removes every entry of unit.
  void Remove(const CUnit* unit);
  // Removes every entry whose unit dropped(unit) names.
  template <typename Pred>
  void RemoveWhere(Pred&& dropped) {
    int kept = 0;
    for (int i = 0; i < count_; ++i)
      if (!dropped(*targets_[i].unit)) targets_[kept++] = targets_[i];
    count_ = kept;
  }
  int IndexOf(const CUnit* unit) const;
  void Swap(int i, int j);

  int Count() const { return count_; }
  // Entry i from 0, or null.
  const TargetEntry* Entry(int i) const { return i >= 0 && i < count_ ? &targets_[i] : nullptr; }

  const PositionRecord* observer = nullptr;
  bool targetEnemy = false;  // scan the side-2 list
  bool targetAlly = false;   // scan the side-1 list
  int targetType = kDistance;
  float typeParameter = 1e10f;
  float evaluateError = 0;
  std::uint32_t categoryMask = 1;  // bit (category mod 32); only category 0 at start
  bool worldReference = false;
  Vector3 reference;

  static bool CategoryBit(std::uint32_t mask, int category) { return (mask >> Bit(category)) & 1u; }
  static int Bit(int category) { return ((category % 32) + 32) % 32; }

 private:
  // point: the distance rule's reference point, or null to score by the rule.
  void Consider(CUnit& unit, float limit, float errorFactor, const Vector3* point, int& bestIndex);

  std::vector<TargetEntry> targets_;  // sized to the capacity
  int count_ = 0;
};

using CurrentTargetFinder = CurrentObject<TargetFinder>;
