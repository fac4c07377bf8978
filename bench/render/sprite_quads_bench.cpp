// Frame time of 10,000 textured quads per frame under the GL device, drawn the way sprite
// groups draw: vertices written into a dynamic buffer refilled every frame, a static
// 16-bit index buffer, one indexed draw per group. Run with SDL_VIDEODRIVER=offscreen
// for the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "render/renderer.h"

namespace {

// perGroup is kQuads / groups, so the group count must divide 10,000 (1 and 10 do). The largest
// index, 4 * 9,999 + 3, still fits in 16 bits.
constexpr int kQuads = 10000;

// Both the device pointer and renderer.device hold the same device; the destructor releases the
// renderer's copy so the device is deleted only once.
struct Scene {
  std::unique_ptr<gfx::Device> device;
  gfx::Texture texture;
  std::vector<gfx::Buffer> vbs;
  gfx::Buffer ib;
  std::vector<gfx::VertexPT> vertices = std::vector<gfx::VertexPT>(kQuads * 4);
  std::vector<uint16_t> indices;
  Renderer renderer;

  // The index list covers a single group, because every group's vertices start at 0 in their own
  // buffer. The one index buffer and the same index list serve every group.
  bool Open(int groups) {
    std::string error;
    device = gfx::CreateHiddenGlDevice({800, 600, false}, error);
    if (!device) return false;
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    texture = device->CreateTexture(64, 64, pixels);
    int perGroup = kQuads / groups;
    for (int q = 0; q < perGroup; ++q) {
      uint16_t b = static_cast<uint16_t>(4 * q);
      // Two triangles per quad, 0-2-1 and 1-2-3, over the four corners in the order that Fill
      // writes them.
      for (uint16_t k : {0, 2, 1, 1, 2, 3}) indices.push_back(static_cast<uint16_t>(b + k));
    }
    ib = device->CreateIndexBuffer(indices.size(), false, indices.data());
    for (int g = 0; g < groups; ++g) vbs.push_back(device->CreateVertexBuffer(perGroup * 4 * sizeof(gfx::VertexPT), true));
    // Shares the device that Scene owns; see the destructor.
    renderer.device.reset(device.get());
    renderer.SetDefaultRenderStates();
    return true;
  }
  ~Scene() { (void)renderer.device.release(); }

  // Moving 16 x 16 sprites on the virtual screen.
  void Fill(int frame) {
    for (int q = 0; q < kQuads; ++q) {
      // fmod wraps each sprite into 640 x 480, and each frame moves it 1 unit in x and 0.5 unit in
      // y. For example, q = 100 at frame 0 gives x = 730 mod 640 = 90 and y = 310.
      float x = std::fmod(q * 7.3f + frame, 640.0f), y = std::fmod(q * 3.1f + frame * 0.5f, 480.0f);
      gfx::VertexPT* v = &vertices[q * 4];
      v[0] = {x, y, 0, 0, 0};
      v[1] = {x, y + 16, 0, 0, 1};
      v[2] = {x + 16, y, 0, 1, 0};
      v[3] = {x + 16, y + 16, 0, 1, 1};
    }
  }
};

void RunFrames(benchmark::State& state, int groups, bool stream) {
  Scene s;
  if (!s.Open(groups)) {
    state.SkipWithError("no GL context");
    return;
  }
  gfx::Device& d = *s.device;
  int perGroup = kQuads / groups, frame = 0;
  for (auto _ : state) {
    s.Fill(frame++);
    d.Clear(true, true, true, 0xFF102030, 1, 0);
    s.renderer.Set2DMode();
    d.SetTexture(0, s.texture);
    for (int g = 0; g < groups; ++g) {
      const gfx::VertexPT* first = &s.vertices[g * perGroup * 4];
      // The streamed path hands the vertices and the index list to the device on every draw. The
      // other path uploads the vertices into the group's buffer, then draws from it.
      if (stream) {
        d.DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PT, first, perGroup * 4, s.indices);
      } else {
        d.UpdateBuffer(s.vbs[g], 0, first, perGroup * 4 * sizeof(gfx::VertexPT));
        // Per group: perGroup * 4 vertices from 0, and perGroup * 2 triangles.
        d.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PT, s.vbs[g], s.ib, perGroup * 4, 0, perGroup * 2);
      }
    }
    d.Present();
    std::vector<uint8_t> one;
    d.ReadPixels(0, 0, 1, 1, one);  // wait for the frame to finish
    // Overwritten on every iteration, so the counters end up holding the stats of the last frame.
    state.counters["draws"] = d.LastFrameStats().drawCalls;
    state.counters["state_changes"] = d.LastFrameStats().stateChanges;
  }
  state.counters["quads"] = kQuads;
  state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_SpriteQuadsOneGroup(benchmark::State& s) { RunFrames(s, 1, false); }
void BM_SpriteQuadsTenGroups(benchmark::State& s) { RunFrames(s, 10, false); }
void BM_SpriteQuadsStreamed(benchmark::State& s) { RunFrames(s, 10, true); }

BENCHMARK(BM_SpriteQuadsOneGroup)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpriteQuadsTenGroups)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpriteQuadsStreamed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
