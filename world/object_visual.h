// What a world object (unit, weapon, feature) shows: a 3D object instance or a
// billboard, chosen by its type's "obj3d" visual. The owner steps and draws it.
#pragma once
#include "effects/billboards.h"
#include "math/matrix.h"
#include "model/object_instance.h"
#include "motion/position_record.h"
#include "world/data_files.h"
#include "world/visual.h"

namespace world {

struct ObjectVisual {
  VisualKind kind = VisualKind::None;
  CObject3DComplexStatus object;
  BillboardVisual billboard;

  // Builds the instance of the named type, looked up in the bound 3D object or billboard
  // types (a type no longer loaded shows nothing; a billboard type is looked up again
  // after the scene's billboards change). The billboard follows position.
  void Create(const Visual& visual, const PositionRecord& position);
  // Once per logic step after the owner's motion step, placed by its display matrix.
  void Update(const PositionRecord& position, const Matrix& display);
  // This object's instance becomes the current object instance (3D) or the current
  // animation instance (billboard); the other family has none.
  void MakeCurrent();
  void Draw();
};

// Scale(s) * world: how the type's scale places a world object.
Matrix DisplayMatrix(float scale, const Matrix& world);
// The camera's point test; true without a bound camera.
bool InView(const Vector3& p);

}  // namespace world
