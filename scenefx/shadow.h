// The scene's planar shadows: the switch, the light they fall from and their material.
// The shadow pass darkens each pixel at most once through the stencil buffer.
#pragma once
#include "math/vector.h"
#include "platform/gfx/device.h"

struct CShadowState {
  bool enabled = false;     // Shadow.Enable
  Vector4 light{0, 0, 0, 0};  // w = 0: directional along (x, y, z); w = 1: a point light at it
  Vector4 plane{0, 0, 0, 0};  // Shadow.SetProjectionPlane: kept, not drawn with
  gfx::Material material{{0, 0, 0, 0.5f}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0f};

  // As a scene member: nothing steps, the shadow pass draws, and the settings outlive
  // scene changes.
  void Step() {}
  void Draw() {}
  void Clear() {}
  void Release() {}

  // Shadow.SetLightVector: a point light only when a fourth argument equals 1 exactly.
  void SetLightVector(float x, float y, float z, int argCount, float type) {
    light = {x, y, z, argCount >= 4 && type == 1.0f ? 1.0f : 0.0f};
  }
};
