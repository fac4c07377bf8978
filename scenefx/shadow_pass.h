// The shadow pass: every object's visible parts flattened by the planar shadow matrix
// onto the ground under the object, drawn in the shadow material through the stencil,
// so a pixel is darkened once however many shadows cover it.
#pragma once
#include "math/matrix.h"
#include "platform/gfx/device.h"

class CCamera;
class CHeightTerrain;
struct CShadowState;

// An object as its shadow sees it: parts in order, each with its world matrix, its
// visible flag and its mesh.
class ShadowCaster {
 public:
  virtual ~ShadowCaster() = default;
  virtual int PartCount() const = 0;
  virtual const Matrix& PartWorld(int part) const = 0;
  virtual bool PartVisible(int part) const = 0;
  // Draws the part's mesh at the device's world matrix, changing no texture, material
  // or shader.
  virtual void DrawPartMesh(gfx::Device& device, int part) const = 0;
};

class PlanarShadowPass {
 public:
  // Stencil on (equal 0, pass increments), depth test off, the shadow material.
  PlanarShadowPass(gfx::Device& device, const CCamera& camera, const CHeightTerrain& terrain, const CShadowState& state);
  // Depth test on, stencil off.
  ~PlanarShadowPass();
  PlanarShadowPass(const PlanarShadowPass&) = delete;
  PlanarShadowPass& operator=(const PlanarShadowPass&) = delete;

  // One object's shadow onto the plane at the ground height under its first part.
  void Draw(const ShadowCaster& object);

 private:
  gfx::Device& device_;
  const CCamera& camera_;
  const CHeightTerrain& terrain_;
  const CShadowState& state_;
};

// The planar shadow matrix onto the horizontal plane at height h, seen from light.
Matrix ShadowOntoGround(const Vector4& light, float h);
