// Instances step and draw without touching the heap once warm, on the null device and on
// the GL device, with and without a shader program; emitting and pulling from parts
// neither.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/animation.h"
#include "effects/stripes.h"
#include "model/object3d_list.h"
#include "model/object_commands.h"
#include "model/object_instance.h"
#include "script/script_number.h"
#include "model_fixture.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "support/alloc_count.h"

namespace {

// Check owns the device it is given. An empty pointer means no GL context could be made, so the
// test is skipped.
void Check(std::unique_ptr<gfx::Device> device, bool shaders) {
  // GTEST_SKIP returns only from Check. The calling TEST ends anyway because nothing follows the
  // call.
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  if (!device) GTEST_SKIP() << "no GL context";
  TempRoot root;
  paths::SetGameRoot(root.Path());
  Renderer r;
  r.device = std::move(device);
  r.SetDefaultRenderStates();
  // The global renderer points at this local object only for the duration of Check and is cleared
  // before it returns.
  g_pD3DRenderer = &r;
  CCamera camera;
  LightManager lights{&RenderDevice};
  // Binds the model code to this camera and these lights. The empty Bind at the end undoes it
  // after the objects are gone.
  model::Bind({.camera = &camera, .lights = &lights});
  // A three-part chain: B hangs under A, and C hangs under B with a y rotation. This makes each
  // part's world matrix depend on its parent's.
  root.Write("m.txt", PartText("A", "", "0,0,0", "0,0,0") + PartText("B", "a", "1,0,0", "0,0,0") +
                          PartText("C", "b", "1,0,0", "0,1,0"));
  // fK and vC are never set by the test. These shaders only need to compile and draw, so the
  // shader path's per-draw constant work is what gets counted.
  root.Write("s.vs", "float4x4 matWorld; float4x4 matViewProj; float fK;\n"
                     "float4 Main(float4 p : POSITION) : POSITION { return mul(mul(p, matWorld), matViewProj) * fK; }\n");
  root.Write("s.ps", "float4 vC; float4 Main() : COLOR { return vC; }\n");
  {
    // The type and the instances live in this block, so they are destroyed before the model
    // binding and the renderer pointer are cleared.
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
      // A free spin on part 1 changes the part matrices every frame, so the counted frames do real
      // update work.
      objects.back()->parts[1].motion.rotationY.StartFree(0.1f);
    }
    auto frame = [&] {
      lights.Step();
      for (auto& o : objects) o->Update(Matrix::Identity(), Matrix::Translation(1, 2, 3));
      r.Set3DMode(camera);
      for (auto& o : objects) o->Draw();
      r.Device()->Present();
    };
    // Three warm-up frames let anything allocated on first use happen before the count starts.
    for (int i = 0; i < 3; ++i) frame();
    long before = alloc_count::Allocations();
    // Twenty further frames of lights, updates and draws must leave the allocation count exactly
    // where it was.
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
  // The error text is not checked. A failed GL device arrives empty and Check skips.
  Check(gfx::CreateHiddenGlDevice({320, 240, false}, error), false);
}
TEST(ModelNoAllocation, GlDeviceWithShaders) {
  std::string error;
  Check(gfx::CreateHiddenGlDevice({320, 240, false}, error), true);
}

TEST(ModelNoAllocation, EmitAndPullFromParts) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  TempRoot root;
  paths::SetGameRoot(root.Path());
  Renderer r;
  r.device = gfx::CreateNullDevice({});
  g_pD3DRenderer = &r;
  {
    effects::CAnimationSet anims;
    effects::CStripeSet stripes;
    root.Write("fx/a.txt", "MaxAnimCount=64\n[Spark]\nframecount=2\n");
    // The stripe set gets room for two stripes, so the single stripe created below fits.
    root.Write("fx/s.txt", "MaxStripeCount=2\nSegmentCount=8\nCPPerSegment=2\nAllowedIdleTime=5\n[Trail]\nwidth=1\n");
    anims.LoadFromDir("$/fx", "a.txt");
    stripes.LoadFromDir("$/fx", "s.txt");
    CObject3DData data;
    data.animations = &anims;
    data.stripes = &stripes;
    root.Write("m.txt", PartText("A", "", "0,0,0", "0,0,0") + PartText("B", "a", "1,0,0", "0,0,0"));
    root.Write("list.txt", "[T]\n3dData=m.txt\ntexture=t.png\nanim1=spark\nstripe1=trail\n");
    data.LoadFromFile("$/list.txt");
    CObject3DComplexStatus object;
    object.Create(data.Find("T"));
    CurrentObjectInstance::Set(&object);
    // CreateStripe takes plain floats and returns the stripe handle encoded as a number.
    // NumberToHandle turns it back, and it must be non-negative for the pull below to have a
    // target.
    const float create[] = {1, 1, 1, 0, 0, 0};
    const float handle = model::commands::CreateStripe(create, 6);
    ASSERT_GE(script::NumberToHandle(handle), 0);
    // Emit and pull get their arguments as script slots. The pull's first slot is the stripe
    // handle created above.
    Slots emit{1, 1, 3, 0, 0, 1, 0, 0, 1}, pull{handle, 1, 3, 0, 0, 1, 0, 0, 0.1f};
    // The lambda runs repeatedly, and the allocations it makes after the warm-up runs must total
    // zero.
    EXPECT_EQ(alloc_count::AllocationsOnceWarm(3, 50, [&] {
                object.Update(Matrix::Identity(), Matrix::Translation(1, 2, 3));
                model::commands::EmitAnim(emit.s, emit.count);
                model::commands::PullStripe(pull.s, pull.count);
                anims.Step();
                stripes.Step();
              }),
              0);
    // At least one spark is alive afterwards, so the zero above comes from emitting without
    // allocating, not from emitting nothing.
    EXPECT_GT(anims.LiveCount(), 0);
    CurrentObjectInstance::Set(nullptr);
  }
  g_pD3DRenderer = nullptr;
}

}  // namespace
