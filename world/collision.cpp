/*
 * Runs the collision pass: every weapon against the other side's units, then the queued damage
 * fields. UnitGrid::Build buckets one side's active, colliding units into square x-z cells with a
 * counting sort (offsets in start_, unit indices in byCell_). Visit gathers units from the cells a
 * weapon's reach covers, plus the loose units, and sorts the candidates back into walk order
 * before testing them. DamageFieldQueue::Run builds both grids unless brute force is requested,
 * tests each weapon, then applies the queued fields and swaps them into applied_. TestPair and
 * ApplyField use the same sphere test: squared distance against the square of the summed radii.
 */
#include "world/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "world/formation_lists.h"
#include "world/object_events.h"
#include "world/unit.h"
#include "world/unit_data.h"
#include "world/weapon.h"

namespace world {

namespace {

// Hit test of weapon w against unit u, then the hit and the weapon's reaction.
void TestPair(CWeapon& w, CUnit& u, CollisionTrace* trace) {
  if (!u.collide || !w.alive || !w.collide) return;
  // A power-up weapon only hits unit types that can take power-ups.
  if (w.type->isPowerUp && !u.type->canTakePowerUp) return;
  const Vector3 d = u.Position() - w.position.Position();
  const float reach = w.type->radius + u.type->radius;
  // The negated <= makes a NaN distance count as a miss.
  if (!(Dot(d, d) <= reach * reach)) return;
  HitUnit(u, d, DamageRecord{.type = w.type->damageType, .damage = w.type->damage});
  if (trace) trace->hits.push_back({&w, &u});
  // React runs after the hit and the trace entry, with d pointing from the weapon to the unit.
  w.React(d, true);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

void UnitGrid::Build(const FormationList& list) {
  units_.clear();
  loose_.clear();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The bounds cover only finite positions. If x0 > x1 afterwards, no unit had a finite position.
  float x0 = kInf, x1 = -kInf, z0 = kInf, z1 = -kInf;
  // The radii cover every entered unit, including units with non-finite positions.
  minRadius_ = kInf;
  maxRadius_ = -kInf;
  for (const auto& f : list)
    for (CUnit& u : f->units) {
      if (!u.active || !u.collide) continue;
      const Vector3& p = u.Position();
      units_.push_back({&u, p.x, p.z});
      minRadius_ = std::min(minRadius_, u.type->radius);
      maxRadius_ = std::max(maxRadius_, u.type->radius);
      if (Finite(p.x) && Finite(p.z)) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
      }
    }
  const std::size_t n = units_.size();
  nx_ = nz_ = 0;
  if (n == 0) return;
  // About one unit per cell over the occupied square, at most 256 cells a side.
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(n))), 1, 256);
  minX_ = x0 <= x1 ? x0 : 0;
  minZ_ = z0 <= z1 ? z0 : 0;
  const float extent = x0 <= x1 ? std::max(x1 - x0, z1 - z0) : 0;
  cell_ = extent / static_cast<float>(side);
  // If all units share one point, extent is 0 and cell_ is 0, so the cell size falls back to
  // extent or, failing that, to 1.
  if (!(cell_ > 0) || !Finite(cell_)) cell_ = Finite(extent) && extent > 0 ? extent : 1;
  // Cells along a span, clamped as a float first (a span of the whole float range
  // divides to infinity).
  const auto cells = [this, side](float span) {
    const float n = span / cell_;
    // For example, span 8 with cell_ 3 gives 2.67, so 3 cells. A quotient at or past side, or NaN,
    // gives side + 1.
    return n >= 0 && n < static_cast<float>(side) ? static_cast<int>(n) + 1 : side + 1;
  };
  nx_ = x0 <= x1 ? cells(x1 - x0) : 1;
  nz_ = x0 <= x1 ? cells(z1 - z0) : 1;

  const auto cellIndex = [this](float v, float min, int count) {
    float t = (v - min) / cell_;
    // Negative or NaN offsets go to the first cell; offsets past the grid go to the last cell.
    if (!(t >= 0)) return 0;
    if (t >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<int>(t), count - 1);
  };
  cellOf_.resize(n);
  // Each cell's count is stored at c + 1, so the prefix sum below turns start_[c] into the first
  // byCell_ slot of cell c.
  start_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = units_[i];
    if (!Finite(e.x) || !Finite(e.z)) {
      // Loose units have no cell and are added to every query instead.
      cellOf_[i] = UINT32_MAX;
      loose_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    cellOf_[i] = static_cast<std::uint32_t>(cellIndex(e.z, minZ_, nz_) * nx_ + cellIndex(e.x, minX_, nx_));
    ++start_[cellOf_[i] + 1];
  }
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  byCell_.resize(n);
  found_.reserve(n);
  // Filled in walk order, so each cell's indices ascend; start_[c] ends as the end of c.
  for (std::size_t i = 0; i < n; ++i)
    if (cellOf_[i] != UINT32_MAX) byCell_[start_[cellOf_[i]]++] = static_cast<std::uint32_t>(i);
  // Filling moved each start to its cell's end; shifting by one restores the starts.
  for (std::size_t c = start_.size() - 1; c > 0; --c) start_[c] = start_[c - 1];
  start_[0] = 0;
}

template <typename Test>
void UnitGrid::Visit(const Vector3& p, float weaponRadius, Test&& test) {
  if (units_.empty()) return;
  // The widest reach over the units' radii, |rw + ru| being largest at an end, with a
  // margin for the rounding of the squared distance.
  float reach = std::max(std::fabs(weaponRadius + minRadius_), std::fabs(weaponRadius + maxRadius_));
  reach = reach * 1.001f + 1e-6f;
  // A non-finite reach or weapon position tests every unit in walk order, loose units included.
  if (!Finite(reach) || !Finite(p.x) || !Finite(p.z)) {
    for (const Entry& e : units_)
      if (!test(*e.unit)) return;
    return;
  }
  const auto cellIndex = [this](float v, float min, int count) {
    float t = (v - min) / cell_;
    if (!(t >= 0)) return 0;
    if (t >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<int>(t), count - 1);
  };
  const int cx0 = cellIndex(p.x - reach, minX_, nx_), cx1 = cellIndex(p.x + reach, minX_, nx_);
  const int cz0 = cellIndex(p.z - reach, minZ_, nz_), cz1 = cellIndex(p.z + reach, minZ_, nz_);
  found_.clear();
  for (int cz = cz0; cz <= cz1; ++cz) {
    // Index cz * nx_ + cx makes a row's cells consecutive, so the range from start_ of cx0 to
    // start_ of cx1 + 1 is a single span.
    const std::uint32_t* first = byCell_.data() + start_[static_cast<std::size_t>(cz) * nx_ + cx0];
    const std::uint32_t* last = byCell_.data() + start_[static_cast<std::size_t>(cz) * nx_ + cx1 + 1];
    for (const std::uint32_t* i = first; i != last; ++i) {
      const Entry& e = units_[*i];
      // A square filter only; the exact sphere test happens in test.
      if (std::fabs(e.x - p.x) <= reach && std::fabs(e.z - p.z) <= reach) found_.push_back(*i);
    }
  }
  found_.insert(found_.end(), loose_.begin(), loose_.end());
  // Sorting restores walk order, which also places the loose units where brute force would meet
  // them, so hits come in the same order.
  if (found_.size() > 1) std::sort(found_.begin(), found_.end());
  for (std::uint32_t i : found_)
    if (!test(*units_[i].unit)) return;
}

void DamageFieldQueue::Run(bool bruteForce, CollisionTrace* trace) {
  // Weapons are tested only when all three lists are bound; the queued fields run either way.
  if (weapons_ && side1_ && side2_) WeaponsAgainstUnits(bruteForce, trace);
  // Fields queued by scripts during this step; nothing adds to the queue while it runs.
  for (const DamageField& field : queue_) ApplyField(field);
  // After the swap, applied_ holds this pass's fields; the previous ones are cleared, and both
  // vectors keep their capacity.
  queue_.swap(applied_);
  queue_.clear();
}

void DamageFieldQueue::WeaponsAgainstUnits(bool bruteForce, CollisionTrace* trace) {
  if (!bruteForce) {
    // Built once per pass and shared by every weapon's query.
    grid_[0].Build(*side1_);
    grid_[1].Build(*side2_);
  }
  for (std::size_t i = 0; i < weapons_->Size(); ++i) {
    CWeapon& w = weapons_->At(i);
    if (!w.alive || !w.collide) continue;
    // A weapon that stops being alive stops hitting at once.
    auto test = [&w, trace](CUnit& u) {
      TestPair(w, u, trace);
      return w.alive;
    };
    if (!bruteForce) {
      // A side-1 weapon queries the side-2 grid, grid_[1], and the reverse for side 2.
      grid_[w.side1 ? 1 : 0].Visit(w.position.Position(), w.type->radius, test);
      continue;
    }
    const FormationList& targets = w.side1 ? *side2_ : *side1_;
    for (const auto& f : targets)
      for (CUnit& u : f->units)
        if (u.active && !test(u)) goto next;
  next:;
  }
}

void DamageFieldQueue::ApplyField(const DamageField& field) {
  const float r = field.radius;
  const std::pair<FormationList*, std::uint32_t> sides[] = {{side1_, 1u}, {side2_, 4u}};
  for (auto [list, bit] : sides) {
    if (!list || !(field.mask & bit)) continue;
    for (const auto& f : *list)
      for (CUnit& u : f->units) {
        if (!u.active || !u.collide) continue;
        // Here d points from the unit to the centre, the opposite of TestPair.
        const Vector3 d = field.centre - u.Position();
        const float reach = u.type->radius + r;
        if (Dot(d, d) <= reach * reach) HitUnit(u, d, field.record);
      }
  }
  if (!weapons_ || !(field.mask & (2u | 8u))) return;
  for (std::size_t i = 0; i < weapons_->Size(); ++i) {
    CWeapon& w = weapons_->At(i);
    if (!w.alive || !w.collide || !(field.mask & (w.side1 ? 2u : 8u))) continue;
    const Vector3 d = field.centre - w.position.Position();
    const float reach = w.type->radius + r;
    if (!(Dot(d, d) <= reach * reach)) continue;
    // A weapon with no OnHit handler only reacts, with false as the hit flag.
    if (!w.Has(kOnHit)) {
      w.React(d, false);
      continue;
    }
    const DamageRecord& rec = field.record;
    // Arguments 0-4 are d, the damage type and the damage; up to 8 extras follow from argument 5.
    const int extras = std::clamp(rec.extraCount, 0, 8);
    const float head[5] = {d.x, d.y, d.z, rec.type, rec.damage};
    for (int k = 0; k < 5; ++k) SetArgNumber(k, head[k]);
    for (int k = 0; k < extras; ++k) SetArgNumber(5 + k, rec.extra[k]);
    RaiseObjectEvent(w.task, kOnHit, ArgValues(5 + extras));
  }
}

}  // namespace world
