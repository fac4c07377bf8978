// Object instances: one drawn copy of a 3D object type, with a full motion state per
// part, visibility, posture locks, materials and the parts' world matrices.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/object3d.h"
#include "motion/position_record.h"
#include "shell/current.h"

class CCamera;
class LightManager;

struct CPartState {
  int parentIndex = -1;
  PositionRecord motion;  // local position and rotation relative to the parent
  bool visible = true;
  bool locked = false;  // ignores posture switches
  Matrix worldRotation = Matrix::Identity();
  Matrix world = Matrix::Identity();
  gfx::Material material;
};

class CObject3DComplexStatus {
 public:
  static constexpr std::string_view kClassName = "CObject3DComplexStatus";

  CObject3DComplexStatus() = default;
  ~CObject3DComplexStatus();
  CObject3DComplexStatus(const CObject3DComplexStatus&) = delete;
  CObject3DComplexStatus& operator=(const CObject3DComplexStatus&) = delete;

  // Binds the type and builds the part states at the type's offsets and rotations.
  // A null type or one without parts is reported and leaves the instance empty.
  void Create(TObject3DComplex* type);
  // Empties the instance (no type, no parts).
  void Clear();
  // Once per logic step after the owner's own motion step.
  void Update(const Matrix& ownerRotation, const Matrix& ownerWorld);
  void Draw() const;
  // Null when i is not a part.
  CPartState* Part(int i);
  int PartCount() const { return static_cast<int>(parts.size()); }
  // Index of the part called name (compared lower-cased), or -1.
  int FindPart(std::string_view name) const;
  // Posture p from 1; mode 0 at once, 1 linear over frames (the shorter way round).
  void SwitchPosture(int posture, int mode, int frames);

  std::string name{kClassName};
  TObject3DComplex* type = nullptr;
  std::vector<CPartState> parts;
  CPartState* selectedPart = nullptr;
  std::vector<ShaderValue> shaderConstants;
  int registryIndex = -1;  // place among the bound instances (model::ForgetType)
};

// The instance the "Object." commands act on (shell/current.h); none when null.
using CurrentObjectInstance = CurrentObject<CObject3DComplexStatus>;

namespace model {

// Empties every instance bound to type (the type is going away).
void ForgetType(const TObject3DComplex* type);

// What instance drawing reads without owning it: the scene camera and lights (for the
// shader constants). The app binds them at start-up (app/bind.cpp); unbound, shader
// types draw without view and light constants.
struct Binding {
  const CCamera* camera = nullptr;
  const LightManager* lights = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace model
