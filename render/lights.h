// The scene's eight fixed-function lights. Record i always drives device light i; its
// colours, points and numbers fade by interpolators that freeze while the light is off.
#pragma once
#include <string>

#include "motion/color_interpolator.h"
#include "motion/scalar_interpolator.h"
#include "motion/vector_interpolator.h"

namespace gfx { class Device; }
gfx::Device* RenderDevice();  // render/renderer.h

struct LightRecord {
  int index = 0;
  bool enabled = false;
  int type = 3;  // 1 point, 2 spot, 3 directional
  ColorInterpolator ambient, diffuse, specular;
  VectorInterpolator position, lookAt;  // direction = look-at - position
  ScalarInterpolator range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;

  explicit LightRecord(int i = 0);
  bool AnyRunning() const;
};

class LightManager {
 public:
  static constexpr int kCount = 8;
  std::string name = "LightManager";

  // Where the lights go: the renderer's device by default; a getter giving null (or no
  // getter) sends nothing.
  explicit LightManager(gfx::Device* (*device)() = &RenderDevice);

  // Every operation checks the index and reports "Light Index out of bound:=" + index.
  void Create(int i, int type);
  void TurnOn(int i);
  void TurnOff(int i);
  // mode 0 at once, 1 linear over frames, 2 exponential with factor (limit frames).
  void ChangeAmbient(int i, int mode, const Color4& c, int frames, float factor);
  void ChangeDiffuse(int i, int mode, const Color4& c, int frames, float factor);
  void ChangeSpecular(int i, int mode, const Color4& c, int frames, float factor);
  // mode 0 at once, 1 linear over frames, 2 chase with gain and limits (limit frames).
  void ChangePosition(int i, int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel);
  void ChangeLookAt(int i, int mode, const Vector3& p, int frames, float gain, float maxSpeed, float maxAccel);
  void ChangeRange(int i, int mode, float value, int frames, float gain, float maxSpeed, float maxAccel);
  void ChangeAttenuation(int i, float a0, float a1, float a2);

  // Once per logic step, after the camera.
  void Step();
  // Lights are not drawn and outlive scenes: a stopped scene leaves them as they are.
  void Draw() {}
  void Clear() {}
  void Release() {}
  const LightRecord& Light0() const { return lights[0]; }
  // Null (after the report) when i is not 0..7.
  LightRecord* At(int i);

  LightRecord lights[kCount];

 private:
  void Send(const LightRecord& r);
  gfx::Device* (*device_)();
};
