/*
 * Steps and draws the sky instance from its own position record, scaled uniformly, and lets
 * scripts make it the current record and instance.
 */
#include "scenefx/sky.h"

#include "render/camera.h"
#include "scenefx/sky_api.h"

void CSky::Init(TObject3DComplex* type, float s) {
  scale = s;
  instance.Create(type);
}

void CSky::Select() {
  CurrentPosition::Set(enabled ? &motion : nullptr);
  CurrentObjectInstance::Set(enabled ? &instance : nullptr);
}

void CSky::Step() {
  if (!enabled) return;
  motion.Step();
  if (!Type()) return;
  // Scaling comes first, so the scale applies in model space before the record's rotation and
  // translation.
  world = Matrix::Scaling(scale, scale, scale) * motion.world;
  instance.Update(motion.rotation, world);
}

void CSky::Draw(const CCamera& camera) const {
  if (!enabled || !Type()) return;
  if (cullByCamera && !camera.PointInFrustum(world.TranslationPart())) return;
  instance.Draw();
}

void CSky::Draw() const {
  if (const CCamera* camera = scenefx::BoundSky().camera) Draw(*camera);
}

void CSky::Clear() {
  enabled = false;
  instance.Clear();
}
