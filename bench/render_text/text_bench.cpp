// Text layout and drawing costs. The GL case needs a display or SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "render/font.h"
#include "render/glyph_atlas.h"

namespace {

// 你好，世界 between Latin words: a typical mixed HUD line of 40 characters.
const std::string kLine = "Score 12345 \xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7 lives 3 wave 7 boss incoming";
const platform::FontDesc kDesc{"\xCB\xCE\xCC\xE5", 20, 10, 400, false};  // 宋体

void BM_MeasureWrappedHeight(benchmark::State& state) {
  CFont font;
  font.Create(kDesc, nullptr);
  const int width = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(font.MeasureHeight(kLine, width));
  state.SetItemsProcessed(state.iterations() * std::int64_t(kLine.size()));
}
BENCHMARK(BM_MeasureWrappedHeight)->Arg(2000)->Arg(120);

// Layout and quad building alone: the null device draws nothing.
void BM_DrawTextNullDevice(benchmark::State& state) {
  auto device = gfx::CreateNullDevice({});
  GlyphAtlas atlas(*device);
  CFont font;
  font.Create(kDesc, &atlas);
  for (auto _ : state)
    benchmark::DoNotOptimize(font.DrawText(kLine, TextRect{0, 0, 200, 480}, kTextWordBreak, 0xFFFFFFFF));
  state.SetItemsProcessed(state.iterations() * std::int64_t(kLine.size()));
}
BENCHMARK(BM_DrawTextNullDevice);

// A frame of 30 wrapped lines through Mesa's software renderer, cleared and presented.
void BM_TextFrameGl(benchmark::State& state) {
  std::string error;
  auto device = gfx::CreateHiddenGlDevice({800, 600, false}, error);
  if (!device) {
    state.SkipWithError(("no GL device: " + error).c_str());
    return;
  }
  device->SetLighting(false);
  device->SetCull(gfx::Cull::None);
  device->SetDepthTest(false);
  GlyphAtlas atlas(*device);
  CFont font;
  font.Create(kDesc, &atlas);
  for (auto _ : state) {
    device->Clear(true, true, true, 0xFF000000, 1, 0);
    device->BeginScene();
    for (int i = 0; i < 30; ++i)
      font.DrawText(kLine, TextRect{10 + (i % 3) * 260, (i / 3) * 58, 260 + (i % 3) * 260, 600}, kTextWordBreak,
                    0xFFFFFFFF);
    device->EndScene();
    device->Present();
  }
  state.counters["draws/frame"] = device->LastFrameStats().drawCalls;
}
BENCHMARK(BM_TextFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
