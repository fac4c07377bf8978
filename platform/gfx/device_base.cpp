/*
 * Setters that forward to Change with a range check or more than one dirty group; an equal value
 * marks nothing, and an out-of-range stage or light index is ignored.
 */
#include "platform/gfx/device_base.h"

namespace gfx {

void DeviceBase::SetWorld(const Matrix& m) { Change(world_, m, kDirtyTransform); }
// Lights are uploaded in view space, so a new view makes them stale.
void DeviceBase::SetView(const Matrix& m) { Change(view_, m, kDirtyTransform | kDirtyLights); }
void DeviceBase::SetProjection(const Matrix& m) { Change(proj_, m, kDirtyTransform | kDirtyFixed); }

void DeviceBase::SetSampler(int stage, Filter f, Address a) {
  if (stage < 0 || stage >= kMaxStages) return;
  Change(rs_.samplers[stage].filter, f, kDirtySampler);
  Change(rs_.samplers[stage].address, a, kDirtySampler);
}

void DeviceBase::SetLight(int index, const Light& light) {
  if (index < 0 || index >= kMaxLights) return;
  Change(lights_[index], light, kDirtyLights);
}

void DeviceBase::EnableLight(int index, bool on) {
  if (index < 0 || index >= kMaxLights) return;
  Change(lightOn_[index], on, kDirtyLights);
}

}  // namespace gfx
