/*
 * Runs a feature's life. Start binds the type and script and raises OnStart before the feature is
 * marked alive. Step makes each feature current, advances its motion, rebuilds its display matrix,
 * updates the visual, runs the script and then tests visibility. Draw skips features that are
 * dead, have no type or are culled.
 */
#include "world/feature.h"

#include "world/object_events.h"
#include "script/profiler.h"

CFeature::~CFeature() {
  // Clears the current-feature pointer if it points here.
  CurrentFeature::Forget(this);
  // Position, object and billboard forget themselves.
}

void CFeature::Start(const FeatureData* featureType, const Vector3& p, std::span<const TScriptValue> args) {
  type = featureType;
  world::PlaceRecord(position, p, {});
  task.Bind(const_cast<TScript*>(&type->script));
  // OnStart runs before alive is set and before the visual exists.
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
  // The task is emptied and disabled; the list frees the feature later.
  task.Clear();
  task.enabled = false;
}

CFeature& CFeatureList::Create(const FeatureData* type, const Vector3& p, std::span<const TScriptValue> args) {
  CFeature& f = features_.Append();
  f.Start(type, p, args);
  return f;
}

void CFeatureList::Step() {
  features_.Step([](CFeature& f) {
    profiler::TypeScope timed(profiler::Kind::Feature, f.type, f.type->name);
    f.MakeCurrent();
    f.position.Step();
    // Rebuilt each step from the type's scale and the world matrix, before the visual uses it.
    f.display = world::DisplayMatrix(f.type->scale, f.position.world);
    f.visual.Update(f.position, f.display);
    f.task.Tick();
    // Tested after the script has run, so a move made by the script this step counts.
    f.outOfView = !world::InView(f.position.Position());
    if (f.outOfView && f.autoDeleteBeyondView) f.Destroy();
  });
}

void CFeatureList::Draw() {
  features_.ForEach([](CFeature& f) {
    if (f.alive && f.type && (!f.cullByCamera || !f.outOfView)) f.visual.Draw();
  });
}

void CFeatureList::Clear() { features_.Clear(); }
