/*
 * Fills the overlay model from the bound state in one read-only pass. Collect clears the model,
 * then adds the main and scene tasks, each side's formations and active units, live weapons and
 * features, the last step's damage fields, billboard counts and named records. The thread count
 * adds up every task it touches. Colliding units and weapons that have a type become hitbox
 * shapes, as does every damage field.
 */
#include "devtools/overlay_model.h"

#include "data/record_file.h"
#include "devtools/binding.h"
#include "effects/billboards.h"
#include "script/task.h"
#include "world/collision.h"
#include "world/feature.h"
#include "world/feature_data.h"
#include "world/formation_lists.h"
#include "world/unit_data.h"
#include "world/weapon.h"

namespace devtools {
namespace {

// The line of the statement a runner stopped at: the op that left (a wait or a call),
// or, before it ever ran, the one it starts with.
int WaitingLine(const TScriptRunner& r) {
  // exitOp wins over resume. A runner that left at a wait or call reports that statement; one that
  // never ran reports its entry op.
  const TScriptOp* op = r.frame.exitOp ? r.frame.exitOp : r.frame.resume;
  if (!op || !r.function) return 0;
  // The op's own index into the function's instructions. An index out of range, a null op or no
  // function gives 0, meaning unknown.
  const auto index = static_cast<std::size_t>(op->self);
  return index < r.function->instructions.size() ? r.function->instructions[index].line : 0;
}

UnitRow RowOf(const CUnit& u, int side) {
  UnitRow row;
  row.id = u.id;
  // A unit without a type shows an empty type name.
  row.type = u.type ? u.type->name : std::string();
  row.position = u.Position();
  row.armor = u.armor;
  row.maxArmor = u.MaxArmor();
  row.side = side;
  row.collide = u.collide;
  ThreadRows(u.task, row.threads);
  return row;
}

void AddSide(const FormationList& list, OverlayModel& m) {
  // A list that is not side 1 counts as side 2.
  const int side = list.Side1() ? 1 : 2;
  for (const auto& f : list) {
    // Removed formations are left out entirely, and their units and threads are not counted.
    if (f->removed) continue;
    FormationRow row;
    row.id = f->id;
    row.name = f->name;
    row.type = f->type ? f->type->name : std::string();
    row.side = side;
    row.position = f->position.Position();
    ThreadRows(f->task, row.threads);
    m.counts.threads += static_cast<int>(f->task.threads.size());
    for (const CUnit& u : f->units) {
      if (!u.active) continue;
      row.units.push_back(RowOf(u, side));
      ++m.counts.units;
      m.counts.threads += static_cast<int>(u.task.threads.size());
      // Only colliding units with a type become shapes, because the radius comes from the type.
      if (u.collide && u.type)
        m.shapes.push_back({side == 1 ? ShapeKind::Unit1 : ShapeKind::Unit2, u.Position(), u.type->radius});
    }
    m.formations.push_back(std::move(row));
    ++m.counts.formations;
  }
}

}  // namespace

// out is cleared first, so a reused vector never keeps threads from the last read.
void ThreadRows(const TScriptTask& task, std::vector<ThreadRow>& out) {
  out.clear();
  for (const auto& t : task.threads) {
    ThreadRow row;
    row.thread = t->name;
    row.wait = t->wait;
    row.paused = !t->running;
    // The top of the stack is the function now running. An empty stack leaves the function empty
    // and the line at 0.
    if (!t->stack.empty()) {
      const TScriptRunner& top = t->stack.back();
      row.function = top.function ? top.function->name : std::string();
      row.line = WaitingLine(top);
    }
    out.push_back(std::move(row));
  }
}

void Collect(OverlayModel& m) {
  const Binding& b = Bound();
  // Every part is cleared before reading, so anything not bound shows as empty or zero rather than
  // keeping the last frame's values.
  m.counts = {};
  m.formations.clear();
  m.records.clear();
  m.shapes.clear();
  m.mainThreads.clear();
  m.sceneThreads.clear();
  if (b.mainTask) {
    ThreadRows(*b.mainTask, m.mainThreads);
    m.counts.threads += static_cast<int>(b.mainTask->threads.size());
  }
  if (b.sceneTask) {
    ThreadRows(*b.sceneTask, m.sceneThreads);
    m.counts.threads += static_cast<int>(b.sceneTask->threads.size());
  }
  if (b.side1) AddSide(*b.side1, m);
  if (b.side2) AddSide(*b.side2, m);
  if (b.weapons) {
    for (std::size_t i = 0; i < b.weapons->Size(); ++i) {
      const CWeapon& w = b.weapons->At(i);
      if (!w.alive) continue;
      ++m.counts.weapons;
      m.counts.threads += static_cast<int>(w.task.threads.size());
      if (w.collide && w.type)
        m.shapes.push_back({w.side1 ? ShapeKind::Weapon1 : ShapeKind::Weapon2, w.position.Position(), w.type->radius});
    }
  }
  if (b.features) {
    for (std::size_t i = 0; i < b.features->Size(); ++i) {
      const CFeature& f = b.features->At(i);
      if (!f.alive) continue;
      // Features count toward the totals but add no shapes.
      ++m.counts.features;
      m.counts.threads += static_cast<int>(f.task.threads.size());
    }
  }
  if (b.damageFields)
    for (const world::DamageField& d : b.damageFields->Applied())
      m.shapes.push_back({ShapeKind::DamageField, d.centre, d.radius});
  if (b.billboards)
    for (int i = 0; i < b.billboards->GroupCount(); ++i)
      if (const effects::CBillboardGroup* g = b.billboards->Group(i)) m.counts.billboards += g->lastCount;
  if (b.records)
    for (const CRecordFile::Record& r : b.records->records)
      if (!r.name.empty()) m.records.push_back({r.name, r.value});
}

}  // namespace devtools
