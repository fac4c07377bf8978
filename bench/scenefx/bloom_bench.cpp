// Frame time at 800 x 600 with bloom off and on, under the GL device (run with
// SDL_VIDEODRIVER=offscreen for the software renderer). The frame: 400 coloured quads on
// the screen layer, bright and dark, with the demo game's bloom shaders.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "render/frame_passes.h"
#include "render/renderer.h"
#include "scenefx/bloom.h"
#include "shell/paths.h"

namespace {

// Installed with SetPasses, so the renderer's RenderFrame calls these overrides. Each one reaches
// the device through g_pD3DRenderer, which must be set for the whole run.
struct QuadFrame final : FramePasses {
  bool BloomOn() override { return bloom.On(); }
  void BloomFrame() override { bloom.DrawFrame(*g_pD3DRenderer); }
  void GlobalUI() override {
    gfx::Device& d = *g_pD3DRenderer->Device();
    // An empty texture, so the quads show their vertex colours only.
    d.SetTexture(0, {});
    d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, quads.data(), static_cast<int>(quads.size()), {});
  }
  CBloom bloom;
  std::vector<gfx::VertexPC> quads;
};

void Frames(benchmark::State& state, bool withBloom) {
  std::string error;
  std::unique_ptr<gfx::Device> device = gfx::CreateHiddenGlDevice({800, 600, false}, error);
  if (!device) {
    state.SkipWithError("no GL context");
    return;
  }
  Renderer renderer;
  renderer.device = std::move(device);
  renderer.width = 800;
  renderer.height = 600;
  renderer.SetDefaultRenderStates();
  g_pD3DRenderer = &renderer;
  QuadFrame frame;
  // A 20 x 20 grid of 28 x 20 quads in 32 x 24 cells, with every third quad bright. For example, i
  // = 45 lands at x = 160, y = 48, and is bright because 45 % 3 == 0.
  for (int i = 0; i < 400; ++i) {
    const float x = static_cast<float>(i % 20) * 32, y = static_cast<float>(i / 20) * 24;
    const uint32_t c = i % 3 == 0 ? 0xFFF0E0C0u : 0xFF303840u;
    // Six vertices, forming two triangles, per quad: 2,400 vertices in all.
    for (auto [dx, dy] : {std::pair{0, 0}, {28, 0}, {0, 20}, {28, 0}, {28, 20}, {0, 20}})
      frame.quads.push_back({x + dx, y + dy, 0, c});
  }
  renderer.SetPasses(&frame);
  // Set before bloom.Open, which loads the demo's bloom shaders.
  paths::SetGameRoot(ORVANE_DEMO_ROOT);
  if (withBloom) {
    if (!frame.bloom.Open(renderer)) {
      state.SkipWithError("the demo's bloom shaders did not load");
      // Cleared before the early return, because the renderer it points to is local to this
      // function.
      g_pD3DRenderer = nullptr;
      return;
    }
    frame.bloom.Set(CBloom::kThreshold, 0.6f);
    frame.bloom.Set(CBloom::kGlowWeight, 1.0f);
    frame.bloom.Set(CBloom::kSrcWeight, 1.0f);
    frame.bloom.Set(CBloom::kSizeX, 1.0f / 400);
    frame.bloom.Set(CBloom::kSizeY, 1.0f / 300);
  }
  std::vector<uint8_t> one;
  for (auto _ : state) {
    renderer.RenderFrame();
    renderer.Device()->ReadPixels(0, 0, 1, 1, one);  // wait for the frame to finish
  }
  state.counters["draws"] = renderer.Device()->LastFrameStats().drawCalls;
  // The bloom is released while the renderer and the global are still valid.
  frame.bloom.Release();
  g_pD3DRenderer = nullptr;
}

void BM_FrameBloomOff(benchmark::State& state) { Frames(state, false); }
void BM_FrameBloomOn(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_FrameBloomOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBloomOn)->Unit(benchmark::kMillisecond);

}  // namespace
