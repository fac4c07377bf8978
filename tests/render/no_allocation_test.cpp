// Per-frame drawing must not touch the heap once warm: sprite groups refilling their
// buffers, caller-memory draws, state changes, camera and fog steps and the frame itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "render/camera.h"
#include "render/fog.h"
#include "render/renderer.h"
#include "support/alloc_count.h"

namespace {

// Checks that, once warmed up, a frame of drawing makes no heap allocation, using the counter from
// alloc_count, on a null device and on a hidden GL device. CheckDevice builds a renderer, sets
// camera and fog in motion, and fills one vertex buffer and one index buffer. It runs three
// warm-up frames, reads the allocation count and the draw statistics, then runs twenty more frames
// and expects both to be unchanged. The vertex and index arrays are globals, so refilling them
// each frame involves no heap.
gfx::VertexPT quads[400];
uint16_t indices[600];

void DrawFrames(Renderer& r, gfx::Device& d, gfx::Buffer vb, gfx::Buffer ib, CCamera& camera, CFog& fog,
                int frames) {
  for (int f = 0; f < frames; ++f) {
    // The vertices depend on f, so each frame uploads different data.
    for (int i = 0; i < 400; ++i) quads[i] = {float(i + f), float(i % 7), 0, 0, 1};
    camera.Step();
    fog.Step();
    r.StepBackground();
    r.RenderFrame();
    r.Set2DMode();
    r.SetBlendMode(kBlendAdd);
    d.UpdateBuffer(vb, 0, quads, sizeof quads);
    // 400 vertices and 200 triangles taken from the 600 indices, drawn once from the buffers and
    // then again from caller memory.
    d.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PT, vb, ib, 400, 0, 200);
    d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PT, quads, 400, indices);
    r.RestoreBlendMode(kBlendAdd);
    r.Set3DMode(camera);
    d.Present();
  }
}

void CheckDevice(std::unique_ptr<gfx::Device> device) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  Renderer r;
  r.device = std::move(device);
  r.SetDefaultRenderStates();
  // The global renderer pointer is set for code that reaches the renderer through it, and cleared
  // at the end.
  g_pD3DRenderer = &r;
  CCamera camera;
  CFog fog;
  fog.Enable();
  camera.Shake(5, 100);
  camera.SetPosition(1, {10, 120, -60}, 50, 0, 0, 0);
  fog.ChangeFar(900, 40);
  for (int q = 0; q < 100; ++q)
    for (int k = 0; k < 6; ++k) indices[q * 6 + k] = static_cast<uint16_t>(q * 4 + "\0\2\1\1\2\3"[k]);
  gfx::Buffer vb = r.device->CreateVertexBuffer(sizeof quads, true);
  gfx::Buffer ib = r.device->CreateIndexBuffer(600, false, indices);
  DrawFrames(r, *r.device, vb, ib, camera, fog, 3);  // warm: buffers, uniforms, driver state
  long before = alloc_count::Allocations();
  int drawsBefore = r.device->LastFrameStats().drawCalls;
  DrawFrames(r, *r.device, vb, ib, camera, fog, 20);
  EXPECT_EQ(r.device->LastFrameStats().drawCalls, drawsBefore);
  // Two draw calls per frame, DrawIndexed and DrawUser, both before and after the measured frames.
  EXPECT_EQ(drawsBefore, 2);
  EXPECT_EQ(alloc_count::Allocations(), before);
  g_pD3DRenderer = nullptr;
}

TEST(RenderHotPath, NullDeviceFramesAllocateNothing) { CheckDevice(gfx::CreateNullDevice({800, 600, false})); }

TEST(RenderHotPath, GlFramesAllocateNothing) {
  std::string error;
  auto d = gfx::CreateHiddenGlDevice({800, 600, false}, error);
  if (!d) GTEST_SKIP() << "no GL context: " << error;
  CheckDevice(std::move(d));
}

}  // namespace
