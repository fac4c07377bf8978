// Features: scripted scenery that moves and animates but takes no part in collisions or
// targeting. Each lives in the scene's feature list until it dies; by default it dies as
// soon as the camera no longer sees it.
#pragma once
#include <span>

#include "math/matrix.h"
#include "motion/position_record.h"
#include "script/task.h"
#include "shell/current.h"
#include "world/feature_data.h"
#include "world/object_list.h"
#include "world/object_visual.h"

class CFeature {
 public:
  CFeature() = default;
  CFeature(const CFeature&) = delete;
  CFeature& operator=(const CFeature&) = delete;
  ~CFeature();

  // Places it at p with angles 0, binds its script, raises OnStart with args, marks it
  // alive and builds its visual.
  void Start(const FeatureData* featureType, const Vector3& p, std::span<const TScriptValue> args);
  // The feature, its record and its visual become the current ones.
  void MakeCurrent();
  // It stops being alive and its script stops; the list frees it at its next update.
  void Destroy();

  const FeatureData* type = nullptr;
  PositionRecord position;
  world::ObjectVisual visual;
  TScriptTask task;
  bool alive = false;
  bool autoDeleteBeyondView = true;
  bool outOfView = false;
  bool cullByCamera = true;
  Matrix display = Matrix::Identity();
};

using CurrentFeature = CurrentObject<CFeature>;

// The scene's live features, in creation order.
class CFeatureList {
 public:
  // Appends a started feature; it is updated in the same pass when created during one.
  CFeature& Create(const FeatureData* type, const Vector3& p, std::span<const TScriptValue> args);
  // Once per logic step, after the formations and before the weapons.
  void Step();
  // Alive features with a type that are in view or not culled.
  void Draw();
  // Every feature goes (during a step: each dies and the step frees it).
  void Clear();
  void Release() { Clear(); }
  // Clears the list, then frees the types (world/object_list.h).
  void ClearThenRelease(void (*releaseTypes)()) { features_.ClearThenRelease(releaseTypes); }

  std::size_t Size() const { return features_.Size(); }
  CFeature& At(std::size_t i) { return features_.At(i); }

 private:
  world::ObjectList<CFeature> features_;
};
