/*
 * Manages the parts and postures of a 3D object type. LoadMesh parses a mesh file, creates a
 * vertex and index buffer on the given device for each part that has vertices and triangles, and
 * keeps that device so ReleaseParts can destroy the buffers later. The accessors give null for an
 * index out of range. The effect accessors also give null when the set's generation differs from
 * the one stored at load time. DrawPart issues one indexed triangle-list draw.
 */
#include "model/object3d.h"

#include "data/config_file.h"
#include "effects/animation.h"
#include "effects/stripes.h"
#include "model/object_instance.h"
#include "render/renderer.h"

TObject3DComplex::~TObject3DComplex() {
  // Instances bound to this type are emptied before it goes.
  model::ForgetType(this);
  ReleaseParts();
}

void TObject3DComplex::ReleaseParts() {
  // Buffers are destroyed only while DeviceAlive reports the owning device alive; otherwise the
  // handles are just dropped with the parts.
  if (DeviceAlive(device_))
    for (TObject3DPart& p : parts) {
      device_->DestroyBuffer(p.vertexBuffer);
      device_->DestroyBuffer(p.indexBuffer);
    }
  parts.clear();
  partCount = 0;
}

bool TObject3DComplex::LoadMesh(std::string_view path, gfx::Device* device) {
  // The old parts go first, so a failed load leaves the type with none.
  ReleaseParts();
  ConfigFile file = cfg::OpenDataFile(path);
  std::vector<TMeshPart> mesh;
  if (!ParseMesh(file, mesh)) return false;
  // The device is kept only after a successful parse.
  device_ = device;
  parts.reserve(mesh.size());
  for (TMeshPart& m : mesh) {
    TObject3DPart& p = m.part;
    if (device && p.vertexCount > 0 && p.triangleCount > 0) {
      p.vertexBuffer = device->CreateVertexBuffer(m.vertices.size() * sizeof(gfx::VertexPNT), false, m.vertices.data());
      p.indexBuffer = device->CreateIndexBuffer(m.indices.size(), false, m.indices.data());
    }
    parts.push_back(std::move(p));
  }
  partCount = static_cast<int>(parts.size());
  return true;
}

bool TObject3DComplex::LoadPostures(std::string_view fileName) {
  ConfigFile file(fileName);
  return ParsePostures(file, postures);
}

const TObject3DPart* TObject3DComplex::Part(int i) const {
  return i >= 0 && i < partCount ? &parts[i] : nullptr;
}

const TPosture* TObject3DComplex::Posture(int i) const {
  return i >= 0 && i < PostureCount() ? &postures[i] : nullptr;
}

const effects::CAnimationDefinition* TObject3DComplex::Animation(int i) const {
  // A changed generation means the set no longer matches the stored pointers, so none of them is
  // handed out.
  if (!animationSet || animationSet->Generation() != animationGeneration) return nullptr;
  return i >= 0 && i < static_cast<int>(animationGroups.size()) ? animationGroups[i] : nullptr;
}

const effects::CStripeType* TObject3DComplex::StripeType(int i) const {
  if (!stripeSet || stripeSet->Generation() != stripeGeneration) return nullptr;
  return i >= 0 && i < static_cast<int>(stripeTypes.size()) ? stripeTypes[i] : nullptr;
}

void DrawPart(gfx::Device& device, const TObject3DPart& part) {
  if (!part.vertexBuffer || !part.indexBuffer) return;
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PNT, part.vertexBuffer, part.indexBuffer,
                     part.vertexCount, 0, part.triangleCount);
}
