/*
 * Builds, steps, draws and exposes the instance a world object shows, each call dispatching on
 * kind, which Create sets. Create resets kind to None first, so a missing or unknown visual leaves
 * the object showing nothing, and Update, MakeCurrent and Draw then do nothing for it.
 */
#include "world/object_visual.h"

#include "effects/object_fallback.h"
#include "model/object3d_list.h"
#include "render/camera.h"
#include "world/binding.h"

namespace world {

void ObjectVisual::Create(const Visual& visual, const PositionRecord& position) {
  kind = VisualKind::None;
  if (visual.kind == VisualKind::Object3D) {
    // Without bound 3D object data, or with a name not found there, kind stays None.
    if (CObject3DData* objects = Bound().objects) {
      if (TObject3DComplex* type = objects->Find(visual.name)) {
        object.Create(type);
        kind = VisualKind::Object3D;
      }
    }
  } else if (visual.kind == VisualKind::Animation2D) {
    billboard.Bind(visual.name, &position);
    kind = VisualKind::Animation2D;
  }
}

void ObjectVisual::Update(const PositionRecord& position, const Matrix& display) {
  if (kind == VisualKind::Object3D)
    object.Update(position.rotation, display);
  else if (kind == VisualKind::Animation2D) {
    // Refresh runs before each step and again before each submit, so both paths see the current
    // billboard type.
    billboard.Refresh();
    billboard.instance.Step();
  }
}

void ObjectVisual::MakeCurrent() {
  CurrentObjectInstance::Set(kind == VisualKind::Object3D ? &object : nullptr);
  effects::SetCurrentAnimationInstance(kind == VisualKind::Animation2D ? &billboard.instance : nullptr);
}

void ObjectVisual::Draw() {
  if (kind == VisualKind::Object3D)
    object.Draw();
  else if (kind == VisualKind::Animation2D) {
    billboard.Refresh();
    billboard.instance.Submit();
  }
}

Matrix DisplayMatrix(float scale, const Matrix& world) {
  // Scaling(s) * world, written out: the scale multiplies the first three rows.
  Matrix d = world;
  // E.g. scale 2 doubles every entry of rows 0 to 2 and leaves row 3 as it is.
  for (int r = 0; r < 3; ++r)
    for (float& v : d.m[r]) v *= scale;
  return d;
}

bool InView(const Vector3& p) {
  const CCamera* camera = Bound().camera;
  // Without a bound camera every point counts as visible, so nothing is culled.
  return !camera || camera->PointInFrustum(p);
}

}  // namespace world
