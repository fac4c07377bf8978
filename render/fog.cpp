/*
 * Keeps fog colour and distances in interpolators and mirrors them onto the render device whenever
 * one exists. A Change call with zero frames sets and sends the value at once; otherwise it starts
 * a fade that Step pushes each step while it runs. Enable sends every current value, so values
 * changed while no device existed reach it then.
 */
#include "render/fog.h"

#include "render/renderer.h"

CFog::CFog() {
  color.Set({1, 1, 1, 1});
  nearDistance.Set(0);
  farDistance.Set(0);
}

void CFog::Enable() {
  enabled = 1;
  if (gfx::Device* d = RenderDevice()) {
    d->SetFog(true);
    d->SetFogColor(ToArgb(color.current));
    d->SetFogStart(nearDistance.value);
    d->SetFogEnd(farDistance.value);
  }
}

void CFog::Disable() {
  enabled = 0;
  if (gfx::Device* d = RenderDevice()) d->SetFog(false);
}

void CFog::ChangeColor(const Color4& c, int frames) {
  if (frames == 0) {
    color.Set(c);
    if (gfx::Device* d = RenderDevice()) d->SetFogColor(ToArgb(c));
  } else {
    color.StartLinearFromCurrent(c, frames);
  }
}

void CFog::ChangeNear(float distance, int frames) {
  if (frames == 0) {
    nearDistance.Set(distance);
    if (gfx::Device* d = RenderDevice()) d->SetFogStart(distance);
  } else {
    nearDistance.StartLinear(distance, frames);
  }
}

void CFog::ChangeFar(float distance, int frames) {
  if (frames == 0) {
    farDistance.Set(distance);
    if (gfx::Device* d = RenderDevice()) d->SetFogEnd(distance);
  } else {
    farDistance.StartLinear(distance, frames);
  }
}

void CFog::Step() {
  color.Step();
  nearDistance.Step();
  farDistance.Step();
  gfx::Device* d = RenderDevice();
  if (!d) return;
  // Each value is sent after stepping, including the step that reaches the target, and whether or
  // not enabled is set.
  if (color.counter <= color.stepCount) d->SetFogColor(ToArgb(color.current));
  if (farDistance.counter <= farDistance.stepCount) d->SetFogEnd(farDistance.value);
  if (nearDistance.counter <= nearDistance.stepCount) d->SetFogStart(nearDistance.value);
}
