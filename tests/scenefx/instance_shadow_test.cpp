// Object instances as shadow casters: every visible part of the instance, flattened onto
// the ground under its first part; an empty instance casts nothing.
#include <gtest/gtest.h>

#include <memory>

#include "model/object_instance.h"
#include "render/camera.h"
#include "scenefx/instance_shadow.h"
#include "scenefx/shadow.h"
#include "terrain/height_terrain.h"

namespace {

// Flat ground, a top-down camera and a straight-down light; three parts offset 0, 1 and 2 along x,
// with the middle part hidden.
TEST(InstanceShadow, CastsTheVisiblePartsOfTheInstanceOntoTheGroundUnderIt) {
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({800, 600, false});
  CHeightTerrain terrain;
  terrain.blocks.params = {1000, 10, 1000, 1, 1};
  // Four samples of 0.5 on a height scale of 10 give the ground height of 5 that the comment
  // names.
  terrain.blocks.Add("Flat").grid = {2, 2, {0.5f, 0.5f, 0.5f, 0.5f}};  // ground raised to 5
  ASSERT_EQ(terrain.order.Parse({"Flat"}, terrain.blocks).stop, TerrainOrder::Stop::None);
  terrain.tiles.PushBack({0, 0.0f});
  CCamera camera{800.0f / 600.0f};
  camera.SetPosition(0, {0, 100, -1}, 0, 0, 0, 0);
  camera.SetLookAt(0, {0, 0, 0}, 0, 0, 0, 0);
  CShadowState shadow;
  shadow.light = {0, -1, 0, 0};

  TObject3DComplex type;
  type.parts.resize(3);
  for (uint32_t i = 0; i < 3; ++i) {
    type.parts[i].vertexBuffer = device->CreateVertexBuffer(96, false);
    type.parts[i].indexBuffer = device->CreateIndexBuffer(3, false);
    type.parts[i].vertexCount = 3;
    type.parts[i].triangleCount = 1;
    type.parts[i].offset = {static_cast<float>(i), 0, 0};
  }
  type.partCount = 3;
  CObject3DComplexStatus object;
  object.Create(&type);
  object.parts[1].visible = false;
  // The part offsets combine with the second matrix, which raises the instance 20 above the
  // origin.
  object.Update(Matrix::Identity(), Matrix::Translation(0, 20, 0));

  const float ground = terrain.GetHeightAtPoint(0, 0);
  ASSERT_GT(ground, 0.0f);
  // Draw calls are counted from here, so the device setup does not count.
  const int before = device->Stats().drawCalls;
  {
    PlanarShadowPass pass(*device, camera, terrain, shadow);
    pass.Draw(InstanceShadow(object));
  }
  EXPECT_EQ(device->Stats().drawCalls - before, 2);  // the hidden part casts nothing
  // After the pass the device world matrix is the one of the last part drawn; its origin lands at
  // x 2, the third part's offset, on the ground height.
  const Vector3 last = TransformCoord({0, 0, 0}, device->World());
  EXPECT_NEAR(last.x, 2, 1e-4);       // the third part, straight below itself
  EXPECT_NEAR(last.y, ground, 1e-4);

  // Never created, so it has no parts and must add no draw calls.
  CObject3DComplexStatus empty;
  {
    PlanarShadowPass pass(*device, camera, terrain, shadow);
    pass.Draw(InstanceShadow(empty));
  }
  EXPECT_EQ(device->Stats().drawCalls - before, 2);
}

}  // namespace
