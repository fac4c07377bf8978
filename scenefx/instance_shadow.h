// A 3D object instance casting its planar shadow: the instance's part world matrices and
// visible flags with its type's part meshes. Units and weapons hand theirs to the shadow
// pass through this.
#pragma once
#include "model/object_instance.h"
#include "scenefx/shadow_pass.h"

class InstanceShadow final : public ShadowCaster {
 public:
  explicit InstanceShadow(const CObject3DComplexStatus& instance) : instance_(instance) {}

  // No parts without a type (an empty instance casts nothing).
  int PartCount() const override { return instance_.type ? instance_.PartCount() : 0; }
  const Matrix& PartWorld(int part) const override { return instance_.parts[part].world; }
  bool PartVisible(int part) const override { return instance_.parts[part].visible; }
  void DrawPartMesh(gfx::Device& device, int part) const override;

 private:
  const CObject3DComplexStatus& instance_;
};
