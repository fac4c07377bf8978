// Instances step and draw without touching the heap once warm, on the null device and on
// the GL device, with and without a shader program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/object_instance.h"
#include "model_fixture.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "support/alloc_count.h"

namespace {

void Check(std::unique_ptr<gfx::Device> device, bool shaders) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  if (!device) GTEST_SKIP() << "no GL context";
  TempRoot root;
  paths::SetGameRoot(root.Path());
  Renderer r;
  r.device = std::move(device);
  r.SetDefaultRenderStates();
  g_pD3DRenderer = &r;
  CCamera camera;
  LightManager lights{&RenderDevice};
  model::Bind({.camera = &camera, .lights = &lights});
  root.Write("m.txt", PartText("A", "", "0,0,0", "0,0,0") + PartText("B", "a", "1,0,0", "0,0,0") +
                          PartText("C", "b", "1,0,0", "0,1,0"));
  root.Write("s.vs", "float4x4 matWorld; float4x4 matViewProj; float fK;\n"
                     "float4 Main(float4 p : POSITION) : POSITION { return mul(mul(p, matWorld), matViewProj) * fK; }\n");
  root.Write("s.ps", "float4 vC; float4 Main() : COLOR { return vC; }\n");
  {
    TObject3DComplex type;
    ASSERT_TRUE(type.LoadMesh("$/m.txt", r.Device()));
    if (shaders) {
      type.usesShaders = 1;
      ASSERT_TRUE(type.shader.Load(r.Device(), root.Path() + "/s.vs", root.Path() + "/s.ps"));
    }
    std::vector<std::unique_ptr<CObject3DComplexStatus>> objects;
    for (int i = 0; i < 20; ++i) {
      objects.push_back(std::make_unique<CObject3DComplexStatus>());
      objects.back()->Create(&type);
      objects.back()->parts[1].motion.rotationY.StartFree(0.1f);
    }
    auto frame = [&] {
      lights.Step();
      for (auto& o : objects) o->Update(Matrix::Identity(), Matrix::Translation(1, 2, 3));
      r.Set3DMode(camera);
      for (auto& o : objects) o->Draw();
      r.Device()->Present();
    };
    for (int i = 0; i < 3; ++i) frame();
    long before = alloc_count::Allocations();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(alloc_count::Allocations(), before);
  }
  model::Bind({});
  g_pD3DRenderer = nullptr;
}

TEST(ModelNoAllocation, NullDevice) { Check(gfx::CreateNullDevice({}), false); }
TEST(ModelNoAllocation, NullDeviceWithShaders) { Check(gfx::CreateNullDevice({}), true); }
TEST(ModelNoAllocation, GlDevice) {
  std::string error;
  Check(gfx::CreateHiddenGlDevice({320, 240, false}, error), false);
}
TEST(ModelNoAllocation, GlDeviceWithShaders) {
  std::string error;
  Check(gfx::CreateHiddenGlDevice({320, 240, false}, error), true);
}

}  // namespace
