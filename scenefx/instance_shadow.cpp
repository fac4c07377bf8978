/*
 * Draws a part mesh from the instance's type; nothing without a type.
 */
#include "scenefx/instance_shadow.h"

void InstanceShadow::DrawPartMesh(gfx::Device& device, int part) const {
  if (const TObject3DPart* p = instance_.type ? instance_.type->Part(part) : nullptr) DrawPart(device, *p);
}
