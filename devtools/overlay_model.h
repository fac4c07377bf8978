// What the developer overlay shows, read from the bound state (devtools/binding.h) in one
// pass: counts, the formations and units with where each script thread waits, the record
// values and the collision shapes. Reading changes nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "math/vector.h"

class TScriptTask;

namespace devtools {

struct Counts {
  int threads = 0;  // every script thread: main, scene, formations, units, weapons, features
  int formations = 0;
  int units = 0;     // active
  int weapons = 0;   // alive
  int features = 0;  // alive
  int billboards = 0;  // drawn in the last frame
};

// A script thread: where its running function waits (line counted from 1 in its file;
// 0 when unknown) and for how many more steps.
struct ThreadRow {
  std::string thread, function;
  int line = 0;
  int wait = 0;
  bool paused = false;
};

struct UnitRow {
  std::int32_t id = 0;
  std::string type;
  Vector3 position;
  float armor = 0, maxArmor = 0;
  int side = 1;
  bool collide = false;
  std::vector<ThreadRow> threads;
};

struct FormationRow {
  std::int32_t id = 0;
  std::string name, type;
  int side = 1;
  Vector3 position;
  std::vector<ThreadRow> threads;
  std::vector<UnitRow> units;  // active ones
};

struct RecordRow {
  std::string name;
  float value = 0;
};

// A sphere of the hitbox view.
enum class ShapeKind : std::uint8_t { Unit1, Unit2, Weapon1, Weapon2, DamageField };
struct Shape {
  ShapeKind kind = ShapeKind::Unit1;
  Vector3 centre;
  float radius = 0;
};

struct OverlayModel {
  Counts counts;
  std::vector<ThreadRow> mainThreads, sceneThreads;
  std::vector<FormationRow> formations;  // side 1, then side 2
  std::vector<RecordRow> records;
  std::vector<Shape> shapes;  // colliding units, colliding weapons, last step's damage fields
};

// Reads the bound state into model (reusing its storage).
void Collect(OverlayModel& model);
// The threads of a task, as rows.
void ThreadRows(const TScriptTask& task, std::vector<ThreadRow>& out);

}  // namespace devtools
