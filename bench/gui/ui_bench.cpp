// A screen layer's per-step costs: hover routing, hit tests, the update and the draw
// (null device) for layouts of growing size.
#include <benchmark/benchmark.h>

#include "gui/ui_layer.h"
#include "render/renderer.h"

namespace {

// n two-layer buttons in a grid of 40 x 24 cells over the virtual screen.
void Fill(gui::UILayer& layer, int n) {
  for (int i = 0; i < n; ++i) {
    gui::UIControl c;
    c.name = "b" + std::to_string(i);
    c.type = gui::kTypeButton;
    c.x.Set(static_cast<float>((i % 16) * 40));
    c.y.Set(static_cast<float>((i / 16 % 20) * 24));
    c.width.Set(36);
    c.height.Set(20);
    for (int l = 0; l < 2; ++l) {
      gui::ControlImage image;
      image.rect = layer.atlas.AddRect(l * 32, 0, l * 32 + 31, 31);
      image.color.Set(l == 0 ? gui::kOpaqueWhite : gui::kClearWhite);
      c.images.push_back(image);
    }
    layer.Add(std::move(c));
  }
}

void BM_MouseMove(benchmark::State& state) {
  gui::UILayer layer("GUI");
  Fill(layer, static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    layer.MouseMove((step * 7) % 640, (step * 5) % 480);
    ++step;
    layer.task.Clear();  // the raised events would pile up unticked
  }
}
BENCHMARK(BM_MouseMove)->Arg(16)->Arg(128)->Arg(320);

void BM_HitTest(benchmark::State& state) {
  gui::UILayer layer("GUI");
  Fill(layer, static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(layer.HitTest((step * 7) % 640, (step * 5) % 480));
    ++step;
  }
}
BENCHMARK(BM_HitTest)->Arg(16)->Arg(128)->Arg(320);

void BM_UpdateAndDraw(benchmark::State& state) {
  Renderer r;
  RenderSettings s;
  s.headless = true;
  r.CreateDevice(nullptr, s);
  g_pD3DRenderer = &r;
  gui::UILayer layer("GUI");
  Fill(layer, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    layer.Step();
    layer.Draw();
  }
  g_pD3DRenderer = nullptr;
}
BENCHMARK(BM_UpdateAndDraw)->Arg(16)->Arg(128)->Arg(320);

}  // namespace
