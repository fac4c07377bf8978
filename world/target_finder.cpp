/*
 * Keeps, for each owner, a short list of target units ordered by ascending score. Setup resets the
 * configuration. Scan walks the allowed formation lists and passes each unit to Consider. Consider
 * scores the unit with Score, or by squared distance to a precomputed point, adds random error and
 * inserts it in order. With capacity 1, a best-only path is taken and the limit is checked once
 * after the whole walk. The remaining methods let scripts edit the list directly, keeping count_
 * within the vector's size.
 */
#include "world/target_finder.h"

#include <cmath>

#include "math/angle.h"
#include "math/elementary.h"
#include "motion/position_record.h"
#include "script/random.h"
#include "world/formation_lists.h"
#include "world/unit.h"

// Exactly one side flag is set: an owner on side 1 scans side 2 (enemy), and an owner on side 2
// scans side 1 (ally), so the owner always looks at the other side.
void TargetFinder::Setup(const PositionRecord* observerRecord, bool ownerOnSide1, int capacity, int type) {
  observer = observerRecord;
  targetEnemy = ownerOnSide1;
  targetAlly = !ownerOnSide1;
  targetType = type;
  typeParameter = 1e10f;
  evaluateError = 0;
  categoryMask = 1;
  worldReference = false;
  reference = {};
  SetCapacity(capacity);
}

void TargetFinder::SetCapacity(int capacity) {
  // A negative capacity becomes 0, and every slot is reset, so no stale unit pointer survives a
  // resize.
  targets_.assign(capacity > 0 ? static_cast<std::size_t>(capacity) : 0, TargetEntry{});
  count_ = 0;
}

float TargetFinder::Score(const CUnit& candidate) const {
  // Without an observer, every rule measures from a default-constructed record.
  static const PositionRecord kOrigin;
  const PositionRecord& o = observer ? *observer : kOrigin;
  const Vector3& c = candidate.Position();
  const Vector3 d = c - o.Position();
  const Vector3& ref = reference;
  const bool local = !worldReference;
  switch (targetType) {
    case kRandom:
      // Gives 0 to 0.9999 in steps of 0.0001, using one draw from the script generator.
      return static_cast<float>(script::Rand() % 10000) * 0.0001f;
    case kDistance: {
      // A local reference is rotated by the observer and added to its position; an unrotated
      // observer at (5,0,0) with reference (0,0,10) measures from (5,0,10). The result is the
      // squared length, with no square root.
      const Vector3 p = local ? o.Position() + TransformNormal(ref, o.rotation) : ref;
      return LengthSq(c - p);
    }
    case kOffsetX:
    case kOffsetY:
    case kOffsetZ: {
      const int axis = targetType - kOffsetX;
      // Local offsets rotate d by the transposed rotation into the observer's frame; world offsets
      // use the candidate's absolute position. kOffsetX..kOffsetZ map to axes 0..2.
      const Vector3 v = local ? TransformNormal(d, Transpose(o.rotation)) : c;
      const float component[3] = {v.x, v.y, v.z};
      const float refs[3] = {ref.x, ref.y, ref.z};
      return std::fabs(component[axis] - refs[axis]);
    }
    case kBearing: {
      // The heading of d about Y comes from Atan2(x, z). A local observer subtracts its yaw plus
      // ref.y, and adds pi when its pitch magnitude exceeds pi/2. After WrapPi, the score lies in
      // 0..pi, with 0 meaning straight ahead.
      float h = elem::Atan2(d.x, d.z);
      if (!local) h -= ref.y;
      else if (std::fabs(o.rotationX.angle) <= angle::kPi / 2) h -= o.rotationY.angle + ref.y;
      else h -= o.rotationY.angle + ref.y + angle::kPi;
      return std::fabs(angle::WrapPi(h));
    }
    case kElevation: {
      // This is the angle above the horizontal plane, taken without wrapping.
      float e = elem::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
      e -= local ? o.rotationX.angle + ref.x : ref.x;
      return std::fabs(e);
    }
    case kFacing: {
      // Forward (0,0,1) is pitched by -ref.x, yawed by ref.y, then turned by the observer. The
      // score is minus the cosine: -1 exactly along f, 1 directly behind, so smaller is better as
      // in every rule.
      const Vector3 f = local ? TransformNormal(TransformNormal(TransformNormal({0, 0, 1}, Matrix::RotationX(-ref.x)),
                                                                Matrix::RotationY(ref.y)),
                                                o.rotation)
                              : Normalize(ref);
      return -Dot(f, Normalize(d));
    }
    default:
      return 0;
  }
}

void TargetFinder::Consider(CUnit& unit, float limit, float errorFactor, const Vector3* point, int& bestIndex) {
  // Skipped units draw no random number, so only eligible candidates advance the script generator.
  if (!unit.active || !unit.targetable || !CategoryBit(categoryMask, unit.category)) return;
  const float score = point ? LengthSq(unit.Position() - *point) : Score(unit);
  // r lies in -1..0.9999; errorFactor scales it into the value.
  const float r = static_cast<float>(script::Rand() % 20000 - 10000) * 0.0001f;
  const float value = score + r * errorFactor;
  // The vector slot still holds the previous scan's entry, since Scan only resets count_.
  // bestIndex tells whether this scan has stored anything yet, and the limit is applied later in
  // Scan.
  if (targets_.size() == 1) {
    // The smallest value wins; on equal values the first visited stays.
    if (bestIndex < 0 || value < targets_[0].value) {
      targets_[0] = {&unit, value};
      bestIndex = 0;
    }
    return;
  }
  // The walk stops at the first entry whose value is at least the new one, so an equal value goes
  // ahead of earlier ones. With capacity 3 and values 1, 2, 3, a value of 2.5 lands at 2 and the 3
  // falls off.
  if (value > limit) return;
  int p = 0;
  while (p < count_ && targets_[p].value < value) ++p;
  Insert(p, &unit, value);
}

void TargetFinder::Scan(const FormationList* side1, const FormationList* side2) {
  count_ = 0;
  if (targets_.empty()) return;
  float limit = typeParameter, errorFactor = evaluateError;
  // For the random rule both become 1e10, so the draw r decides the order and nothing is cut. For
  // distance, both are squared to match squared scores: a parameter of 100 gives a limit of 10000.
  if (targetType == kRandom) limit = errorFactor = 1e10f;
  else if (targetType == kDistance) {
    limit = typeParameter * typeParameter;
    errorFactor = evaluateError * evaluateError;
  }
  // The distance rule measures from one point: found once, not per candidate.
  Vector3 point;
  const bool byPoint = targetType == kDistance;
  if (byPoint) {
    static const PositionRecord kOrigin;
    const PositionRecord& o = observer ? *observer : kOrigin;
    // Uses the same point formula as Score's distance case.
    point = worldReference ? reference : o.Position() + TransformNormal(reference, o.rotation);
  }
  int best = -1;
  auto visit = [&](const FormationList* list) {
    if (!list) return;
    for (const auto& f : *list) {
      // An inactive formation is skipped whole, including its units.
      if (!f->active) continue;
      for (CUnit& u : f->units) Consider(u, limit, errorFactor, byPoint ? &point : nullptr, best);
    }
  };
  // Side 1 is visited before side 2, which decides ties on the single-entry path.
  if (targetAlly) visit(side1);
  if (targetEnemy) visit(side2);
  // An entry counts only if this scan stored one within the limit; with a limit of 10000, a best
  // squared distance of 12100 leaves the list empty.
  if (targets_.size() == 1 && best == 0 && targets_[0].value <= limit) count_ = 1;
}

void TargetFinder::Insert(int p, CUnit* unit, float value) {
  const int capacity = Capacity();
  if (p < 0 || p >= capacity) return;
  if (p >= count_) {
    Append(unit, value);
    return;
  }
  // On a full list the last slot is overwritten: with capacity 3, inserting at 0 shifts entries 0
  // and 1 down, drops entry 2, and the count stays 3.
  const int last = count_ < capacity ? count_ : capacity - 1;
  for (int i = last; i > p; --i) targets_[i] = targets_[i - 1];
  targets_[p] = {unit, value};
  if (count_ < capacity) ++count_;
}

bool TargetFinder::Append(CUnit* unit, float value) {
  if (count_ >= Capacity()) return false;
  targets_[count_++] = {unit, value};
  return true;
}

void TargetFinder::RemoveAt(int i) {
  if (i < 0 || i >= count_) return;
  // Shifts the later entries left, so order is kept.
  for (int k = i; k + 1 < count_; ++k) targets_[k] = targets_[k + 1];
  --count_;
}

void TargetFinder::Remove(const CUnit* unit) {
  int kept = 0;
  // Compacts in one pass, keeping order and dropping every duplicate of unit.
  for (int i = 0; i < count_; ++i)
    if (targets_[i].unit != unit) targets_[kept++] = targets_[i];
  count_ = kept;
}

int TargetFinder::IndexOf(const CUnit* unit) const {
  for (int i = 0; i < count_; ++i)
    if (targets_[i].unit == unit) return i;
  return -1;
}

void TargetFinder::Swap(int i, int j) {
  // Out-of-range indices or equal indices leave the list unchanged.
  if (i < 0 || j < 0 || i >= count_ || j >= count_ || i == j) return;
  std::swap(targets_[i], targets_[j]);
}
