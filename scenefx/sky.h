// The sky: one object instance that follows its own position record and is drawn before
// the terrain, optionally culled when its position leaves the camera's view.
#pragma once
#include "model/object_instance.h"
#include "motion/position_record.h"

class CCamera;

class CSky {
 public:
  // Sky.Init with a found type: scale and a fresh instance of it.
  void Init(TObject3DComplex* type, float scale);
  // Sky.Select: the sky's record and instance become current, or none while disabled.
  void Select();
  // Scene update, when enabled: the record's step, then the instance's.
  void Step();
  // Scene render, after the camera: when enabled and a type is set. Draw() uses the
  // camera bound to the scene effects (scenefx::BindSky).
  void Draw(const CCamera& camera) const;
  void Draw() const;
  // Frame.StopScene: disabled, its type forgotten.
  void Clear();
  void Release() { Clear(); }

  // The model, or null; a type that goes empties the instance and so unsets it.
  const TObject3DComplex* Type() const { return instance.type; }

  bool enabled = false;
  bool cullByCamera = false;
  CObject3DComplexStatus instance;
  float scale = 1.0f;
  PositionRecord motion;
  Matrix world = Matrix::Identity();  // Scale(scale) * the record's world matrix
};
