#include "world/feature.h"

#include <utility>

#include "effects/object_fallback.h"

CFeature::~CFeature() {
  CurrentFeature::Forget(this);
  // Position, object and billboard forget themselves.
}

void CFeature::Start(const FeatureData* featureType, const Vector3& p, std::span<const TScriptValue> args) {
  type = featureType;
  position.translation.position = p;
  position.rotationX.SetAngle(0);
  position.rotationY.SetAngle(0);
  position.rotationZ.SetAngle(0);
  position.RebuildMatrices();
  task.Bind(const_cast<TScript*>(&type->script));
  task.RaiseEvent(kOnStart, "OnStart", args);
  alive = true;
  visual.Create(type->visual, position);
}

void CFeature::MakeCurrent() {
  CurrentFeature::Set(this);
  CurrentPosition::Set(&position);
  visual.MakeCurrent();
}

void CFeature::Destroy() {
  alive = false;
  task.Clear();
  task.enabled = false;
}

CFeature& CFeatureList::Create(const FeatureData* type, const Vector3& p, std::span<const TScriptValue> args) {
  features_.push_back(std::make_unique<CFeature>());
  CFeature& f = *features_.back();
  f.Start(type, p, args);
  return f;
}

void CFeatureList::Step() {
  stepping_ = true;
  std::size_t kept = 0;
  // Features created during the pass are appended and visited in it.
  for (std::size_t i = 0; i < features_.size(); ++i) {
    CFeature& f = *features_[i];
    if (f.alive) {
      f.MakeCurrent();
      f.position.Step();
      f.display = world::DisplayMatrix(f.type->scale, f.position.world);
      f.visual.Update(f.position, f.display);
      f.task.Tick();
      f.outOfView = !world::InView(f.position.Position());
      if (f.outOfView && f.autoDeleteBeyondView) f.Destroy();
    }
    if (f.alive) {
      if (kept != i) features_[kept] = std::move(features_[i]);
      ++kept;
    } else {
      features_[i].reset();
    }
  }
  features_.resize(kept);
  stepping_ = false;
  if (afterStep_) std::exchange(afterStep_, nullptr)();
}

void CFeatureList::Draw() {
  for (auto& f : features_)
    if (f && f->alive && f->type && (!f->cullByCamera || !f->outOfView)) f->visual.Draw();
}

void CFeatureList::Clear() {
  if (stepping_) {
    for (auto& f : features_)
      if (f) f->Destroy();
    return;
  }
  features_.clear();
}

void CFeatureList::ClearThenRelease(void (*releaseTypes)()) {
  Clear();
  if (stepping_)
    afterStep_ = releaseTypes;
  else
    releaseTypes();
}
