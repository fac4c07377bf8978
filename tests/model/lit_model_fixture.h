// A GL test with what drawing a model needs: a renderer on the shared device, a scene
// camera (800 x 600) looking from `eye` at `at`, and a directional light 0; frames are
// read back whole. Files live in a temporary game root.
#pragma once
#include <vector>

#include "model/object3d.h"
#include "model/object_instance.h"
#include "render/camera.h"
#include "render/gl_fixture.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "shell/paths.h"
#include "support/temp_root.h"

class LitModelGlTest : public GlTest {
 protected:
  // Camera and light of the picture; set by a derived fixture before SetUp.
  Vector3 eye{0, 0, -60}, at{0, 0, 0}, lightDirection{0.3f, -0.2f, 1};

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    paths::SetGameRoot(root.Path());
    renderer.device.reset(device_);
    renderer.SetDefaultRenderStates();
    g_pD3DRenderer = &renderer;
    camera.SetPosition(0, eye, 0, 0, 0, 0);
    camera.SetLookAt(0, at, 0, 0, 0, 0);
    model::Bind({.camera = &camera, .lights = &lights});
    lights.Create(0, 3);
    lights.ChangePosition(0, 0, {0, 0, 0}, 0, 0, 0, 0);
    lights.ChangeLookAt(0, 0, lightDirection, 0, 0, 0, 0);
    lights.ChangeDiffuse(0, 0, {0.8f, 0.7f, 0.6f, 1}, 0, 0);
    lights.ChangeAmbient(0, 0, {0.1f, 0.1f, 0.2f, 1}, 0, 0);
    lights.ChangeSpecular(0, 0, {0, 0, 0, 1}, 0, 0);
    lights.Step();
    dev().SetAmbient(0);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    model::Bind({});
    CurrentObjectInstance::Set(nullptr);
    g_pD3DRenderer = nullptr;
    (void)renderer.device.release();
    for (int i = 0; i < gfx::kMaxLights; ++i) dev().EnableLight(i, false);
    dev().SetProgram({});
    for (int s = 0; s < 4; ++s) dev().SetTexture(s, {});
  }
  // The instance drawn alone on black, read back as RGBA.
  std::vector<uint8_t> Frame(const CObject3DComplexStatus& o) {
    dev().Clear(true, true, true, 0xFF000000, 1, 0);
    renderer.Set3DMode(camera);
    o.Draw();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(dev().ReadPixels(0, 0, 800, 600, rgba));
    return rgba;
  }

  static gfx::Device* Dev() { return device_; }
  TempRoot root;
  Renderer renderer;
  CCamera camera{800.0f / 600.0f};
  LightManager lights{&Dev};
};
