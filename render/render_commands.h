// The script commands of the renderer, camera and fog as plain functions over the
// command's argument numbers. Missing arguments read as 0; mode and frame numbers are
// truncated to integers. Commands with results write them to result[0], result[1], ...
#pragma once
#include <span>

class Renderer;
class CCamera;
class CFog;

namespace render_cmd {

using Args = std::span<const float>;

void ChangeBackGroundColor(Renderer& r, Args a, int argCount);

void CameraChangePosition(CCamera& c, Args a);
void CameraChangeLookAt(CCamera& c, Args a);
void CameraChangeRollAngle(CCamera& c, Args a);
void CameraChangeViewAngle(CCamera& c, Args a);
void CameraChangeRangeNear(CCamera& c, Args a);
void CameraChangeRangeFar(CCamera& c, Args a);
void CameraShake(CCamera& c, Args a);
void CameraMap3DPositionToScreen(const CCamera& c, Args a, std::span<float> result);
void CameraMapScreenCoordTo3DByYPlane(const CCamera& c, Args a, std::span<float> result);

void FogEnable(CFog& f);
void FogDisable(CFog& f);
void FogChangeColor(CFog& f, Args a);
void FogChangeDistanceNear(CFog& f, Args a);
void FogChangeDistanceFar(CFog& f, Args a);

}  // namespace render_cmd
