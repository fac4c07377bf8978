/*
 * Keeps eight light records, each bound to the device light of the same index, and turns script
 * changes into interpolator starts. Change calls only set or start interpolators; Step advances
 * the fades of enabled lights and sends a record to the device while any of its fades still runs.
 * Create and TurnOn push the record at once, while TurnOff only disables the device light. Every
 * public call goes through At, which reports and returns null for an index outside 0..kCount-1.
 */
#include "render/lights.h"

#include "platform/gfx/device.h"
#include "shell/report.h"

namespace {

constexpr Color4 kGrey{0.5019608f, 0.5019608f, 0.5019608f, 1};

// Mode 0 jumps to the target; modes 1 and 2 start from the current colour, so a fade already under
// way continues from where it is. Any other mode leaves the interpolator untouched.
void ChangeColor(ColorInterpolator& c, int mode, const Color4& to, int frames, float factor) {
  if (mode == 0) c.Set(to);
  else if (mode == 1) c.StartLinear(c.current, to, frames);
  else if (mode == 2) c.StartExponential(c.current, to, factor, frames);
}

void ChangePoint(VectorInterpolator& v, int mode, const Vector3& p, int frames, float gain, float maxSpeed,
                 float maxAccel) {
  // Mode 0 writes current, start and target together and zeroes the counters and velocity, so a
  // move or chase in progress stops dead at p.
  if (mode == 0) {
    v.current = v.start = v.target = p;
    v.mode = 0;
    v.stepCount = v.counter = 0;
    v.velocity = {};
  } else if (mode == 1) {
    v.StartLinear(v.current, p, frames);
  } else if (mode == 2) {
    v.StartChase(v.current, p, gain, maxSpeed, maxAccel, frames);
  }
}

// A fade counts as running while its counter has not passed its step count; AnyRunning ORs this
// over all twelve interpolators of a record.
bool Running(const ColorInterpolator& c) { return c.counter <= c.stepCount; }
bool Running(const VectorInterpolator& v) { return v.counter <= v.stepCount; }
bool Running(const ScalarInterpolator& s) { return s.counter <= s.stepCount; }

}  // namespace

// With these defaults and the default type 3, a new light points straight down: lookAt minus
// position is (0,0,0) - (0,1,0) = (0,-1,0).
LightRecord::LightRecord(int i) : index(i) {
  ambient.Set({0, 0, 0, 1});
  diffuse.Set(kGrey);
  specular.Set(kGrey);
  ChangePoint(position, 0, {0, 1, 0}, 0, 0, 0, 0);
  ChangePoint(lookAt, 0, {0, 0, 0}, 0, 0, 0, 0);
  range.Set(1000);
  falloff.Set(1);
  attenuation0.Set(0);
  attenuation1.Set(1);
  attenuation2.Set(0);
  theta.Set(0.7853982f);
  phi.Set(1.5707964f);
}

bool LightRecord::AnyRunning() const {
  return Running(ambient) || Running(diffuse) || Running(specular) || Running(position) || Running(lookAt) ||
         Running(range) || Running(falloff) || Running(attenuation0) || Running(attenuation1) ||
         Running(attenuation2) || Running(theta) || Running(phi);
}

LightManager::LightManager(gfx::Device* (*device)()) : device_(device) {
  for (int i = 0; i < kCount; ++i) lights[i] = LightRecord(i);
}

LightRecord* LightManager::At(int i) {
  if (i < 0 || i >= kCount) {
    report::ObjectMessage(name, "Light Index out of bound:=" + std::to_string(i));
    return nullptr;
  }
  return &lights[i];
}

// Recreating resets every colour, point and fade to the defaults. A type outside 1..3 keeps the
// default type 3.
void LightManager::Create(int i, int type) {
  LightRecord* r = At(i);
  if (!r) return;
  *r = LightRecord(i);
  if (type >= 1 && type <= 3) r->type = type;
  r->enabled = true;
  if (gfx::Device* d = device_ ? device_() : nullptr) d->EnableLight(i, true);
  Send(*r);
}

void LightManager::TurnOn(int i) {
  LightRecord* r = At(i);
  if (!r) return;
  r->enabled = true;
  if (gfx::Device* d = device_ ? device_() : nullptr) d->EnableLight(i, true);
  Send(*r);
}

// The record keeps its values and Step skips it while it is off, so a later TurnOn resumes with
// the same state.
void LightManager::TurnOff(int i) {
  LightRecord* r = At(i);
  if (!r) return;
  r->enabled = false;
  if (gfx::Device* d = device_ ? device_() : nullptr) d->EnableLight(i, false);
}

void LightManager::ChangeAmbient(int i, int mode, const Color4& c, int frames, float factor) {
  if (LightRecord* r = At(i)) ChangeColor(r->ambient, mode, c, frames, factor);
}
void LightManager::ChangeDiffuse(int i, int mode, const Color4& c, int frames, float factor) {
  if (LightRecord* r = At(i)) ChangeColor(r->diffuse, mode, c, frames, factor);
}
void LightManager::ChangeSpecular(int i, int mode, const Color4& c, int frames, float factor) {
  if (LightRecord* r = At(i)) ChangeColor(r->specular, mode, c, frames, factor);
}

void LightManager::ChangePosition(int i, int mode, const Vector3& p, int frames, float gain, float maxSpeed,
                                  float maxAccel) {
  if (LightRecord* r = At(i)) ChangePoint(r->position, mode, p, frames, gain, maxSpeed, maxAccel);
}
void LightManager::ChangeLookAt(int i, int mode, const Vector3& p, int frames, float gain, float maxSpeed,
                                float maxAccel) {
  if (LightRecord* r = At(i)) ChangePoint(r->lookAt, mode, p, frames, gain, maxSpeed, maxAccel);
}

void LightManager::ChangeRange(int i, int mode, float value, int frames, float gain, float maxSpeed,
                               float maxAccel) {
  LightRecord* r = At(i);
  if (!r) return;
  // Mode 0 sets the value and zeroes its speed. Mode 1 first copies the current value into start,
  // so the linear fade begins where the range is now.
  if (mode == 0) {
    r->range.Set(value);
    r->range.speed = 0;
  } else if (mode == 1) {
    r->range.start = r->range.value;
    r->range.StartLinear(value, frames);
  } else if (mode == 2) {
    r->range.StartChase(value, gain, maxSpeed, maxAccel, frames);
  }
}

void LightManager::ChangeAttenuation(int i, float a0, float a1, float a2) {
  LightRecord* r = At(i);
  if (!r) return;
  r->attenuation0.Set(a0);
  r->attenuation1.Set(a1);
  r->attenuation2.Set(a2);
}

void LightManager::Step() {
  for (LightRecord& r : lights) {
    if (!r.enabled) continue;  // a light that is off freezes its fades
    r.ambient.Step();
    r.diffuse.Step();
    r.specular.Step();
    r.position.Step();
    // Only the fields a type uses are stepped: point lights (1) skip lookAt, directional lights
    // (3) skip range and attenuation, and only spots (2) step falloff and the cone angles.
    if (r.type != 1) r.lookAt.Step();
    if (r.type != 3) r.range.Step();
    if (r.type == 2) {
      r.falloff.Step();
      r.theta.Step();
      r.phi.Step();
    }
    if (r.type != 3) {
      r.attenuation0.Step();
      r.attenuation1.Step();
      r.attenuation2.Step();
    }
    // Once every fade of a record has settled, stepping it makes no device call.
    if (r.AnyRunning()) Send(r);
  }
}

void LightManager::Send(const LightRecord& r) {
  gfx::Device* d = device_ ? device_() : nullptr;
  // A disabled light or a missing device sends nothing, but the record still holds its values for
  // a later TurnOn.
  if (!r.enabled || !d) return;
  gfx::Light l;
  l.type = static_cast<gfx::LightType>(r.type);
  l.diffuse = r.diffuse.current;
  l.specular = r.specular.current;
  l.ambient = r.ambient.current;
  l.position = r.position.current;
  if (r.type != 1) l.direction = r.lookAt.current - r.position.current;
  if (r.type != 3) {
    l.range = r.range.value;
    l.attenuation0 = r.attenuation0.value;
    l.attenuation1 = r.attenuation1.value;
    l.attenuation2 = r.attenuation2.value;
  }
  if (r.type == 2) {
    l.falloff = r.falloff.value;
    l.theta = r.theta.value;
    l.phi = r.phi.value;
  }
  d->SetLight(r.index, l);
}
