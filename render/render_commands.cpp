/*
 * Adapts script command slots to renderer, camera and fog calls. Each function reads fixed slot
 * positions and passes them on, and IntArg truncates the mode and frame slots.
 */
#include "render/render_commands.h"

#include "render/camera.h"
#include "render/fog.h"
#include "render/renderer.h"
#include "script/handler_glue.h"

namespace render_cmd {

using script_glue::Arg;
using script_glue::IntArg;
using script_glue::PointArg;
using script_glue::Put;

void ChangeBackGroundColor(Renderer& r, Args a, int argCount) { r.ChangeBackgroundColor(a, argCount); }

// mode, x, y, z, frames, gain, maximum speed, maximum acceleration
void CameraChangePosition(CCamera& c, Args a) {
  // PointArg(a, 1) takes slots 1 to 3, so frames is slot 4 and gain, maximum speed and maximum
  // acceleration are slots 5 to 7.
  c.SetPosition(IntArg(a, 0), PointArg(a, 1), IntArg(a, 4), Arg(a, 5), Arg(a, 6), Arg(a, 7));
}

void CameraChangeLookAt(CCamera& c, Args a) {
  c.SetLookAt(IntArg(a, 0), PointArg(a, 1), IntArg(a, 4), Arg(a, 5), Arg(a, 6), Arg(a, 7));
}

// mode, angle, frames, gain, maximum speed, maximum acceleration
void CameraChangeRollAngle(CCamera& c, Args a) {
  // These have no point argument, so the angle is slot 1 and frames is slot 2.
  c.SetRoll(IntArg(a, 0), Arg(a, 1), IntArg(a, 2), Arg(a, 3), Arg(a, 4), Arg(a, 5));
}

void CameraChangeViewAngle(CCamera& c, Args a) {
  c.SetViewAngle(IntArg(a, 0), Arg(a, 1), IntArg(a, 2), Arg(a, 3), Arg(a, 4), Arg(a, 5));
}

void CameraChangeRangeNear(CCamera& c, Args a) { c.SetNear(Arg(a, 0)); }
void CameraChangeRangeFar(CCamera& c, Args a) { c.SetFar(Arg(a, 0)); }
void CameraShake(CCamera& c, Args a) { c.Shake(Arg(a, 0), IntArg(a, 1)); }

void CameraMap3DPositionToScreen(const CCamera& c, Args a, std::span<float> result) {
  Vector2 s = c.MapToScreen(PointArg(a, 0));
  Put(result, 0, s.x);
  Put(result, 1, s.y);
}

void CameraMapScreenCoordTo3DByYPlane(const CCamera& c, Args a, std::span<float> result) {
  Vector3 p = c.MapScreenToPlaneY(Arg(a, 0), Arg(a, 1), Arg(a, 2));
  Put(result, 0, p.x);
  Put(result, 1, p.y);
  Put(result, 2, p.z);
}

void FogEnable(CFog& f) { f.Enable(); }
void FogDisable(CFog& f) { f.Disable(); }

void FogChangeColor(CFog& f, Args a) {
  // The four colour slots pass through FromScript before the fade starts; slot 4 is the fade
  // length in frames.
  f.ChangeColor(FromScript(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)), IntArg(a, 4));
}

void FogChangeDistanceNear(CFog& f, Args a) { f.ChangeNear(Arg(a, 0), IntArg(a, 1)); }
void FogChangeDistanceFar(CFog& f, Args a) { f.ChangeFar(Arg(a, 0), IntArg(a, 1)); }

}  // namespace render_cmd
